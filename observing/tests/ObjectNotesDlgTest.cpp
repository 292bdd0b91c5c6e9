// UI: the notes dialog and the target list's Qt host (offscreen).
#include "ObjectNotesDlg.h"
#include "ObjectNotesEditor.h"
#include "TargetListPromptsQt.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

TEST(ObjectNotesDlg, ShowsTheNoteWithTheCaretAtTheStart) {
    // Windows-1252 text with CR LF line breaks, as stored.
    CObjectNotesDlg dialog("\xC9toile", "First line\r\nsecond \xB0 line", nullptr);
    // The byte 0xC9 is a capital E acute in Windows-1252 and becomes the two bytes C3 89 in UTF-8.
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Notes for \xC3\x89toile"));
    EXPECT_EQ(dialog.Edit()->toPlainText(), QString::fromUtf8("First line\nsecond \xC2\xB0 line"));
    EXPECT_EQ(dialog.Edit()->textCursor().position(), 0);
    EXPECT_FALSE(dialog.Edit()->textCursor().hasSelection());
    EXPECT_EQ(dialog.GetText(), "First line\r\nsecond \xB0 line");

    dialog.Edit()->setPlainText(QString::fromUtf8("\xE2\x82\xAC sign\nand \xE2\x9C\x93"));
    EXPECT_EQ(dialog.GetText(), "\x80 sign\r\nand ?");  // the euro is in Windows-1252, the tick is not
}

TEST(ObjectNotesDlg, KeepsTheNoteWithinItsLength) {
    CObjectNotesDlg dialog("M 1", "", nullptr);
    // More characters than a note may hold, so the text must come back cut to exactly the limit.
    dialog.Edit()->setPlainText(QString(40000, QLatin1Char('x')));
    EXPECT_EQ(dialog.GetText().size(), static_cast<size_t>(CObjectNotesDlg::kMaxNoteLength));
    // Line breaks count as CR LF.
    dialog.Edit()->setPlainText(QString(20000, QLatin1Char('\n')));
    EXPECT_LE(dialog.GetText().size(), static_cast<size_t>(CObjectNotesDlg::kMaxNoteLength));
    // 20000 breaks would take 40000 bytes. One byte less than the limit is accepted, as a pair of
    // CR and LF may not fit in the last byte.
    EXPECT_GE(dialog.GetText().size(), static_cast<size_t>(CObjectNotesDlg::kMaxNoteLength - 1));
}

TEST(ObjectNotesDlg, TheInstalledEditorRunsTheDialog) {
    InstallObjectNotesDialog();
    for (const bool accept : {true, false}) {
        // Queued before the editor is called, because EditObjectNote blocks until the dialog
        // closes; the timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [accept] {
            auto* dialog = qobject_cast<CObjectNotesDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->Edit()->setPlainText(QStringLiteral("Seen with averted vision"));
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        std::string text = "old";
        // The result tells whether the dialog was accepted, and only then is the caller's text
        // replaced.
        EXPECT_EQ(EditObjectNote("M 97", text), accept);
        EXPECT_EQ(text, accept ? "Seen with averted vision" : "old");
    }
    // Without an editor the call returns false and leaves the text alone. This also removes the
    // installed dialog for later tests in the process.
    SetObjectNoteEditor(nullptr);
    std::string text = "kept";
    EXPECT_FALSE(EditObjectNote("M 97", text));
    EXPECT_EQ(text, "kept");
}

TEST(TargetListPromptsQt, FiltersAndTheChangeSignal) {
    // Descriptions and patterns alternate between bars. A description that already shows its
    // pattern is kept as it is; "Pictures" has none, so the pattern is added with spaces for
    // semicolons.
    EXPECT_EQ(QtNameFilters("Target List Files (*.tgl)|*.tgl|All Files (*.*)|*.*||"),
              QStringLiteral("Target List Files (*.tgl);;All Files (*.*)"));
    EXPECT_EQ(QtNameFilters("Pictures|*.jpg;*.png||"), QStringLiteral("Pictures (*.jpg *.png)"));

    // Declared before the list, so the host outlives the list that points to it.
    CTargetListPromptsQt prompts;
    int notices = 0;
    QObject::connect(&prompts, &CTargetListPromptsQt::targetListChanged, [&notices] { ++notices; });
    CTargetList list;
    list.SetHost(&prompts);
    list.MarkModified();
    EXPECT_EQ(notices, 1);
}
