// The details of one eyepiece (dialog 181: description, focal length 0..1000 mm, apparent field
// 0..180 degrees) or telescope (dialog 182: description, aperture 1..50000 mm, focal ratio
// 0.1..1000). OK refuses an empty description.
#pragma once

#include "InstrumentFiles.h"

#include <QDialog>

class QLineEdit;

class COpticsDetailsDlg : public QDialog {
    Q_OBJECT
public:
    COpticsDetailsDlg(OpticsKind kind, QWidget* parent = nullptr);
    // Shows the entry, then runs the dialog.
    int exec() override;
    void accept() override;

    OpticsEntry Entry;

private:
    OpticsKind m_Kind;
    QLineEdit* m_Name;
    QLineEdit* m_Value1;
    QLineEdit* m_Value2;
};

// The two dialogs by their names.
class CEyepieceDetailsDlg : public COpticsDetailsDlg {
    Q_OBJECT
public:
    explicit CEyepieceDetailsDlg(QWidget* parent = nullptr)
        : COpticsDetailsDlg(OpticsKind::Eyepiece, parent) {}
};

class CScopeDetailsDlg : public COpticsDetailsDlg {
    Q_OBJECT
public:
    explicit CScopeDetailsDlg(QWidget* parent = nullptr) : COpticsDetailsDlg(OpticsKind::Telescope, parent) {}
};
