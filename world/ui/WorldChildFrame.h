// The MDI child window of a world map: it owns the map's document and view.
#pragma once

#include "ChildFrame.h"

#include <memory>

class CCorvexApp;
class CMainFrame;
class CWorldDoc;
class CWorldView;

class CWorldChildFrame : public CChildFrame {
    Q_OBJECT
public:
    CWorldChildFrame(CCorvexApp& app, CMainFrame& frame);
    ~CWorldChildFrame() override;

    std::string DocumentName() const override { return "World Map"; }
    CCommandTarget* ViewTarget() override;
    CCommandTarget* DocumentTarget() override;
    void OnInitialUpdate() override;
    bool PrintDocument(QPrinter& printer) override;

    CWorldView& View() { return *m_View; }

private:
    CCorvexApp& m_App;
    std::unique_ptr<CWorldDoc> m_Doc;
    CWorldView* m_View = nullptr;
};
