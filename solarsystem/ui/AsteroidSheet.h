// The "Asteroids" sheet (command 10025): the display page and the catalogue page over the chart's
// asteroid catalogue and layer. It opens on the page last active in this run. OK takes every value
// back (a refused number shows its page and keeps the sheet open; so does a catalogue save that
// failed); Cancel changes nothing the pages have not already saved.
#pragma once

#include <QDialog>

class CAsterPageCatalog;
class CAsterPageDisplay;
class CAsteroidCatalog;
class CAsteroidLayer;
class QTabWidget;

class CAsteroidSheet : public QDialog {
    Q_OBJECT
public:
    CAsteroidSheet(CAsteroidCatalog& catalog, CAsteroidLayer& layer, QWidget* parent = nullptr);

    int exec() override;
    void accept() override;
    // After OK: the selection or the catalogue changed, so the element file must be read again.
    bool ReloadNeeded() const { return m_ReloadNeeded; }

    CAsterPageDisplay* DisplayPage() const { return m_Display; }
    CAsterPageCatalog* CatalogPage() const { return m_Catalog; }
    QTabWidget* Tabs() const { return m_Tabs; }

private:
    static int s_ActivePage;

    CAsteroidCatalog& m_CatalogData;
    CAsteroidLayer& m_Layer;
    bool m_ReloadNeeded = false;
    QTabWidget* m_Tabs = nullptr;
    CAsterPageDisplay* m_Display = nullptr;
    CAsterPageCatalog* m_Catalog = nullptr;
};
