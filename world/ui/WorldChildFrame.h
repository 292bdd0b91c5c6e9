// The MDI child window of a world map: it owns the map's document and view.
#pragma once

#include "ChildFrame.h"

#include <memory>

class CProgramHost;
class CWorldDoc;
class CWorldView;

class CWorldChildFrame : public CChildFrame {
    Q_OBJECT
public:
    explicit CWorldChildFrame(CProgramHost& program);
    ~CWorldChildFrame() override;

    std::string DocumentName() const override { return "World Map"; }
    CCommandTarget* ViewTarget() override;
    CCommandTarget* DocumentTarget() override;
    void OnInitialUpdate() override;
    bool PrintDocument(QPrinter& printer) override;

    CWorldView& View() { return *m_View; }

private:
    std::unique_ptr<CWorldDoc> m_Doc;
    CWorldView* m_View = nullptr;
};
