// The MDI child window of a world map: it owns the map's document and view. The document is made
// from the program's pending window request (the eclipse's type letter and date).
#pragma once

#include "ChildFrame.h"
#include "CommandTarget.h"

#include <functional>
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
    // The view's first update; a map file that could not be read closes the window.
    void OnInitialUpdate() override;
    bool PrintDocument(QPrinter& printer) override;
    std::string KeptKind() const override { return kKeptWorldMapKind; }
    // Its annotations, all unsaved, changed or removed (a world map has no tracks).
    std::string UnsavedMarks() const override;

    CWorldView& View() { return *m_View; }
    CWorldDoc& Document() { return *m_Doc; }
    // Run after a successful first update (the program prints a map opened to be printed).
    std::function<void(CWorldChildFrame&)> InitialUpdateDone;
    // Starts the user's mail program with a picture attached; tests replace it.
    static std::function<bool(const std::string& path)> MailLauncher;

protected:
    // A map whose marks were placed or cleaned up since it was opened or saved asks before it
    // closes.
    bool DocumentModified() const override;
    std::string DocumentTitle() const override;
    std::string DocumentPath() const override;
    bool SaveDocument() override;
    std::vector<uint8_t> DocumentFileBytes() const override;
    void DocumentKept() override;

private:
    // The document's commands (the route's second target): sending the map by mail.
    void OnFileSendMail();

    CProgramHost& m_Program;
    std::unique_ptr<CWorldDoc> m_Doc;
    CWorldView* m_View = nullptr;
    CCommandTarget m_DocumentCommands;
};
