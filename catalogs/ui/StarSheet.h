// The "Stars" sheet (view command 32853): the pages Display, Label, Options, GSC and Colour over a
// copy of the star display settings (StarSettings.h). It opens on the page that was active when a
// star sheet was last left in this run. OK takes every page back into the copy (a refused number
// shows its page and keeps the sheet open); Cancel changes nothing.
#pragma once

#include "StarSettings.h"

#include <QDialog>

class CStarPageColour;
class CStarPageDisplay;
class CStarPageGSC;
class CStarPageLabel;
class CStarPageOptions;
class QTabWidget;

class CStarSheet : public QDialog {
    Q_OBJECT
public:
    explicit CStarSheet(QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    StarSettings Settings;  // in before exec, out after OK

    QTabWidget* Tabs() const { return m_Tabs; }
    CStarPageDisplay* DisplayPage() const { return m_Display; }
    CStarPageLabel* LabelPage() const { return m_Label; }
    CStarPageOptions* OptionsPage() const { return m_Options; }
    CStarPageGSC* GscPage() const { return m_Gsc; }
    CStarPageColour* ColourPage() const { return m_Colour; }

private:
    QTabWidget* m_Tabs = nullptr;
    CStarPageDisplay* m_Display = nullptr;
    CStarPageLabel* m_Label = nullptr;
    CStarPageOptions* m_Options = nullptr;
    CStarPageGSC* m_Gsc = nullptr;
    CStarPageColour* m_Colour = nullptr;
    // The page that became active last in this run (0 Display .. 4 Colour).
    static int s_ActivePage;
};
