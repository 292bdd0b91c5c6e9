// The three small dialogs of the "Deep Sky Objects" sheet:
//   CDeepSkyMagAdjustDlg (dialog 345): a type's magnitude adjustment, in magnitudes (edit 596,
//     -327 to 327: the adjustment is kept in hundredths in 16 bits);
//   CDeepSkyMagLimitDlg (dialog 3085): the level from which a type is shown at every magnitude,
//     as the user sees levels (edit 184 with arrows 553, 0 to 10, 0 = never);
//   CDeepSkyNameCatalogDlg (dialog 3081): a catalogue prefix (edit 183, at most 32 characters,
//     not empty).
// Each shows the type name or its caption, gives its edit the focus with the text selected, and
// refuses a wrong value with a message, staying open.
#pragma once

#include <QDialog>
#include <QString>

class CUpDown;
class QLabel;
class QLineEdit;

inline constexpr double kMagAdjustLimit = 327.0;  // magnitudes; x 100 stays within 16 bits

class CDeepSkyMagAdjustDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDeepSkyMagAdjustDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    QString TypeName;
    double Adjustment = 0;  // magnitudes

private:
    QLabel* m_Type = nullptr;
    QLineEdit* m_Value = nullptr;
};

class CDeepSkyMagLimitDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDeepSkyMagLimitDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    QString TypeName;
    int Level = 0;  // 1..10, 0 never

private:
    QLabel* m_Type = nullptr;
    QLineEdit* m_Level = nullptr;
    CUpDown* m_Spin = nullptr;
};

class CDeepSkyNameCatalogDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDeepSkyNameCatalogDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    QString Prefix;

private:
    QLineEdit* m_Prefix = nullptr;
};
