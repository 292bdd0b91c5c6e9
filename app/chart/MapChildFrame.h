// The MDI child window of a sky chart: it owns the chart's document and view.
#pragma once

#include "ChildFrame.h"

#include <memory>

class CChartProgram;
class CMapDoc;
class CMapView;

class CMapChildFrame : public CChildFrame {
    Q_OBJECT
public:
    explicit CMapChildFrame(CChartProgram& app);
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
    CChartProgram& m_App;
    std::unique_ptr<CMapDoc> m_Doc;
    CMapView* m_View = nullptr;
};
