// The "Deep Sky Objects" sheet (view command 10029): the pages Objects, Display, Visibility and
// Names over a copy of the chart's deep-sky settings (DeepSkySettings.h). It opens on the page
// that was active when a deep-sky sheet was last left in this run. OK takes every page back into
// the copy (a refused number shows its page and keeps the sheet open); Cancel changes nothing.
#pragma once

#include "DeepSkySettings.h"

#include <QDialog>

class CConfigDeepSkyDisplayPage;
class CConfigDeepSkyMagLimitPage;
class CConfigDeepSkyNamesPage;
class CConfigDeepSkyObjectsPage;
class QTabWidget;

class CDeepSkySheet : public QDialog {
    Q_OBJECT
public:
    explicit CDeepSkySheet(QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    // In before exec, out after OK.
    DeepSkySettings Settings;

    QTabWidget* Tabs() const { return m_Tabs; }
    CConfigDeepSkyObjectsPage* ObjectsPage() const { return m_Objects; }
    CConfigDeepSkyDisplayPage* DisplayPage() const { return m_Display; }
    CConfigDeepSkyMagLimitPage* VisibilityPage() const { return m_Visibility; }
    CConfigDeepSkyNamesPage* NamesPage() const { return m_Names; }

private:
    QTabWidget* m_Tabs = nullptr;
    CConfigDeepSkyObjectsPage* m_Objects = nullptr;
    CConfigDeepSkyDisplayPage* m_Display = nullptr;
    CConfigDeepSkyMagLimitPage* m_Visibility = nullptr;
    CConfigDeepSkyNamesPage* m_Names = nullptr;
    // The page that became active last in this run (0 Objects, 1 Display, 2 Visibility, 3 Names).
    static int s_ActivePage;
};
