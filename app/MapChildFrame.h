// The MDI child window of a sky chart: it owns the chart's document and view.
#pragma once

#include "ChildFrame.h"

#include <memory>

class CCorvexApp;
class CMainFrame;
class CMapDoc;
class CMapView;

class CMapChildFrame : public CChildFrame {
    Q_OBJECT
public:
    CMapChildFrame(CCorvexApp& app, CMainFrame& frame);
    ~CMapChildFrame() override;

    std::string DocumentName() const override { return "Map"; }
    CCommandTarget* ViewTarget() override;
    CCommandTarget* DocumentTarget() override;
    void OnInitialUpdate() override;
    bool PrintDocument(QPrinter& printer) override;
    void OnSearchEnter() override;

    CMapDoc& Document() { return *m_Doc; }
    CMapView& View() { return *m_View; }

private:
    CCorvexApp& m_App;
    CMainFrame& m_Frame;
    std::unique_ptr<CMapDoc> m_Doc;
    CMapView* m_View = nullptr;
};
