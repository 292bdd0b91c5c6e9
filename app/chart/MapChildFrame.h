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
    // A chart whose marks changed since it was opened or saved asks "Save changes to ...?" (Save
    // As for a chart without a file). Without anyone to answer (the program told to end from
    // outside, also while the question or the Save As dialog is open) the chart goes to a new
    // file (KeepInNewFile) and the window may close.
    bool SaveModified() override;

    CMapDoc& Document() { return *m_Doc; }
    CMapView& View() { return *m_View; }

private:
    // Where a chart that nobody could be asked about is kept, in this order: the folder of its own
    // file, the folder charts were last saved to, the folder Save As starts in, the user's data
    // folder, the temporary folder.
    std::vector<std::string> KeptChartFolders() const;
    // Writes the chart to the first new file that takes it ("Map1.cvp", "Map1 (1).cvp", ... in
    // the first of KeptChartFolders that has room), never over a file that is there, and
    // remembers it for the next start; the path, or empty when no folder took it.
    std::string KeepInNewFile();

    CChartProgram& m_App;
    std::unique_ptr<CMapDoc> m_Doc;
    CMapView* m_View = nullptr;
};
