// The MDI child window of a sky chart: it owns the chart's document and view.
#pragma once

#include "ChildFrame.h"

#include <memory>
#include <string>
#include <vector>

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
    std::string KeptKind() const override { return kKeptChartKind; }
    std::string UnsavedMarks() const override;

    CMapDoc& Document() { return *m_Doc; }
    CMapView& View() { return *m_View; }

protected:
    // The chart asks before it closes when its marks were added, changed or deleted since it was
    // opened or saved; a change of time, place, zoom or direction asks nothing.
    bool DocumentModified() const override;
    std::string DocumentTitle() const override;
    std::string DocumentPath() const override;
    bool SaveDocument() override;
    std::vector<uint8_t> DocumentFileBytes() const override;
    void DocumentKept() override;

private:
    CChartProgram& m_App;
    std::unique_ptr<CMapDoc> m_Doc;
    CMapView* m_View = nullptr;
};
