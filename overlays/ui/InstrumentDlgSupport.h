// What the instrument dialogs share: the line style box (the screen colour shown on the sky's
// colour in label 515, the printer colour on white in label 517, buttons 516 and 518 opening the
// colour dialog for a solid colour, the thickness edit 529 with its arrows 528, 0..999), names
// typed into the dialogs, and the messages of saving a list.
#pragma once

#include "ColourTables.h"

#include <QString>
#include <QWidget>

#include <string>

class CUpDown;
class QLabel;
class QLineEdit;

class CInstrumentStyleBox : public QWidget {
    Q_OBJECT
public:
    explicit CInstrumentStyleBox(QWidget* parent = nullptr);
    void Set(int thickness, ColourRef screen, ColourRef printer, ColourRef sky);
    // The thickness typed, 0..999 (otherwise the class library's message and false).
    bool TakeThickness(int& thickness);
    ColourRef Screen() const { return m_Screen; }
    ColourRef Printer() const { return m_Printer; }

private:
    void Choose(bool screen);
    void Paint();

    ColourRef m_Screen = 0, m_Printer = 0, m_Sky = 0;
    QLabel* m_ScreenLabel;
    QLabel* m_PrinterLabel;
    QLineEdit* m_Thickness;
    CUpDown* m_Spin;
};

// A name field of a details dialog: at most 31 characters.
QLineEdit* MakeNameEdit(QWidget* parent);
// The text of a name field in the program's character set, and back.
std::string NameFromEdit(const QLineEdit* edit);
void ShowName(QLineEdit* edit, const std::string& name);

// "Unable to create file\n\"<path>\"" (error).
void ReportCannotCreate(const std::string& path);
// The change of a list whose file a newer version wrote: not saved (warning).
void ReportNewerListFile(const std::string& path);
