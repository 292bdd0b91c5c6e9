// One field of a record: its name, unit and start and end columns (1-based, inclusive).
#pragma once

#include "CatalogDefinition.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class CFieldDlg : public QDialog {
    Q_OBJECT
public:
    CFieldDlg(const QString& caption, const FieldDefinition& field, QWidget* parent = nullptr);

    // The field as entered (after OK).
    const FieldDefinition& Field() const { return m_Field; }
    void accept() override;

    QLineEdit* NameEdit() const { return m_Name; }
    QLineEdit* UnitEdit() const { return m_Unit; }
    QLineEdit* StartEdit() const { return m_Start; }
    QLineEdit* EndEdit() const { return m_End; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* CancelButton() const { return m_Cancel; }

    static constexpr int32_t kMaxColumn = 9999;

private:
    FieldDefinition m_Field;
    QLineEdit* m_Name = nullptr;
    QLineEdit* m_Unit = nullptr;
    QLineEdit* m_Start = nullptr;
    QLineEdit* m_End = nullptr;
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
};
