// An MDI child window of the main frame: one document and its view, owned by the window for as
// long as it is open (a sky chart, or a world map). Commands reach the active child's view first,
// then its document (see CCorvexApp::CommandRoute).
#pragma once

#include <QMdiSubWindow>

#include <cstdint>
#include <string>
#include <vector>

class CCommandTarget;

// The kinds of work that map windows with unsaved marks are kept as (KeptWork.h).
inline constexpr const char* kKeptChartKind = "chart";
inline constexpr const char* kKeptWorldMapKind = "world map";
class QPrinter;

// How one kind of a map's marks (its annotations, its tracks) stands against the map's file; a map
// without a file yet stands against a new map, which holds none.
enum class MarksChange {
    None,     // as the file holds them
    Unsaved,  // the file holds none of them, the map some: every one is unsaved
    Changed,  // the file holds some, and the map holds them added to, changed or cut down
    Removed,  // the file holds some, the map none any more
};
// The change of marks that were modified (added, changed or removed since the map was opened or
// saved) when the file holds savedCount of them and the map count.
MarksChange ChangeOfMarks(bool modified, int savedCount, int count);

// What a map's entry of the kept work remembers of its unsaved marks: "annotations", "tracks" or
// "annotations and tracks" when every mark of those kinds is unsaved (as entries of earlier runs
// say it); otherwise what became of each kind, "annotations changed, tracks removed" ("unsaved",
// "changed", "removed"). Empty when neither kind says (only the modified flag does).
std::string UnsavedMarksText(MarksChange annotations, MarksChange tracks);

// How the messages say what a map window held that had not been saved, after "The chart
// \"Orion\" ": said "held annotations that had not been saved", "had its annotations removed since
// it was last saved"; lost "Those annotations are lost.", "Those changes are lost.". From what its
// entry of the kept work remembers (UnsavedMarksText); an entry that does not say (one of an
// earlier run), or that says what no run writes, is named by what a window of its kind may hold.
struct MarksWords {
    std::string said;
    std::string lost;
};
MarksWords UnsavedMarksWords(const std::string& kind, const std::string& what);

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);
    ~CChildFrame() override;

    // The document kind, as the document factories name it ("Map", "World Map").
    virtual std::string DocumentName() const = 0;
    virtual CCommandTarget* ViewTarget() = 0;
    virtual CCommandTarget* DocumentTarget() = 0;

    // After the window is placed in the MDI area: the view reads the application's initial view
    // (and, while the application has a map settings file open, its blocks).
    virtual void OnInitialUpdate() {}
    // The search box's Enter, forwarded by the main frame to the active window.
    virtual void OnSearchEnter() {}
    // Prints the document on a printer that is already set up; false when nothing was printed.
    virtual bool PrintDocument(QPrinter& printer) { return false; }

    // Before the window closes: a document with changes its file lacks asks whether to save them
    // ("Save changes to ...?", Yes / No / Cancel; Yes saves, as Save As for a document without a
    // file). Without anyone to answer (the program told to end from outside, also while the
    // question or the Save As dialog is open) the document goes to a new file (KeepInNewFile) and
    // the window may close. False when the window is to stay open.
    bool SaveModified();
    // Closes the window once SaveModified has been answered for it, without asking again (the
    // program's exit asks every window first, so that one Cancel keeps them all). True when it
    // closed.
    bool CloseAnswered();

    // What a map window that nobody could be asked about is kept as ("chart", "world map").
    virtual std::string KeptKind() const { return kKeptChartKind; }
    // What the document holds that its file lacks, as its kept work remembers it
    // (UnsavedMarksText); empty when the document cannot tell.
    virtual std::string UnsavedMarks() const { return std::string(); }

protected:
    // Any other close (the window's close button, File > Close) asks first.
    void closeEvent(QCloseEvent* event) override;

    // What SaveModified needs of the document; a document that never changes needs none of it.
    virtual bool DocumentModified() const { return false; }
    // The document's title (Windows-1252) and its file (empty: none yet).
    virtual std::string DocumentTitle() const { return std::string(); }
    virtual std::string DocumentPath() const { return std::string(); }
    // Save, or Save As for a document without a file: true when its file was written.
    virtual bool SaveDocument() { return true; }
    // The document's file as it would be written now.
    virtual std::vector<uint8_t> DocumentFileBytes() const { return {}; }
    // The document has been kept in a new file: it no longer holds changes that nothing holds.
    virtual void DocumentKept() {}

    // Writes the document to the first new file that takes it, named after its own file ("Orion
    // (1).cvp" beside "Orion.cvp") or, before it has one, after its title ("Map1.cvp"): beside its
    // own file, in the folder maps were last saved to, where Save As starts, then in the folders of
    // the user's own (SpareFolders); never over a file that is there. Says where and what it held
    // that had not been saved (UnsavedMarks), and remembers both for the next start
    // (WorkKeptElsewhere). The path, or empty when no folder took it: the marks are lost, and the
    // next start says so too.
    std::string KeepInNewFile();

private:
    bool m_Answered = false;
    // Marks no folder could take, remembered for the next start: the profile's entry, forgotten
    // again when a later attempt keeps them after all.
    std::string m_LossRemembered;
};
