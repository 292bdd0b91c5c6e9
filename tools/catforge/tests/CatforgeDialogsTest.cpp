// The definition dialogs offscreen, driven by clicks and keys on their controls, with the message
// boxes recorded: what each shows, what it refuses on OK, and that only OK changes the definition.
#include "CatforgeDoc.h"
#include "CatforgeTestSupport.h"
#include "CatforgeView.h"
#include "FieldDlg.h"
#include "FieldsDlg.h"
#include "GeneralDlg.h"
#include "LabelsDlg.h"
#include "MagnitudesDlg.h"
#include "MessageRecorder.h"
#include "ObjectTypesDlg.h"
#include "RADecDlg.h"
#include "SizeDlg.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Five fields of 10 columns and a line feed.
CatalogDefinition FiveFields() {
    // The tests below name these fields by position: 0 is Name, 1 RA, 2 Dec, 3 Mag and 4 Size.
    // Another order or count here changes what their numbers mean.
    CatalogDefinition d;
    // Five times 10 columns fill bytes 1 to 50, and byte 51 is the line feed.
    d.RecordLength = 51;
    d.Fields = {{"Name", "", 1, 10},
                {"RA", "h", 11, 20},
                {"Dec", "deg", 21, 30},
                {"Mag", "", 31, 40},
                {"Size", "'", 41, 50}};
    return d;
}

// ---- General ----

TEST(GeneralDlg, FindsTheRecordLengthFromTheDataFile) {
    // The counts, texts and icons checked below all come from this recorder, so it has to be in
    // place before the first click that can raise a message.
    CMessageRecorder messages;
    const std::string folder = MakeScratchFolder("general-detect");
    const std::string line80(80, 'x');
    WriteTextFile(folder + "/crlf.dat", line80 + "\r\n" + line80 + "\r\n");
    WriteTextFile(folder + "/lf.dat", line80 + "\n" + line80 + "\n");
    // 1200 bytes with no line end are more than the 1000 bytes the message below speaks of, so
    // detection has to give up on this file.
    WriteTextFile(folder + "/oneline.dat", std::string(1200, 'x'));

    CatalogDefinition d;
    // A length that fits none of the files, so a box left alone (7) can be told from a detected
    // value (82 or 81).
    d.RecordLength = 7;
    CGeneralDlg dialog(d);
    std::vector<ToolFileRequest> requests;
    // Takes the place of the file dialog: it keeps each request for the checks below and answers
    // as if the user had picked crlf.dat. Returning true means that a file was chosen.
    dialog.SetFileChooser([&](const ToolFileRequest& request, std::string& path) {
        requests.push_back(request);
        path = folder + "/crlf.dat";
        return true;
    });
    Show(dialog);

    // Without a data file there is nothing to look at.
    Click(dialog.DetectButton());
    // An ASSERT, because the next line reads the first text and needs one to be there.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Please choose a data file before pressing this button.");
    EXPECT_EQ(dialog.RecordLengthEdit()->text(), "7");

    // Browse puts the chooser's answer into the path box, from which the next click on Detect
    // takes the file.
    Click(dialog.BrowseButton());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(requests[0].defaultExtension, "dat");
    // Data files first; text catalogues saved as .txt are offered too.
    EXPECT_EQ(requests[0].nameFilters, "Data files (*.dat);;Text files (*.txt);;All files (*)");
    EXPECT_EQ(dialog.PathEdit()->text().toStdString(), folder + "/crlf.dat");
    Click(dialog.DetectButton());
    EXPECT_EQ(dialog.RecordLengthEdit()->text(), "82");  // 80 characters, CR and LF

    // The path is typed this time, not chosen, which shows that Detect goes by the text in the box
    // and not by the file last browsed to. The lines are 80 characters and a line feed, so 81.
    Type(dialog.PathEdit(), QString::fromStdString(folder + "/lf.dat"));
    Click(dialog.DetectButton());
    EXPECT_EQ(dialog.RecordLengthEdit()->text(), "81");

    // Drops the message of the first Detect click, so that the two failures below are numbers 0
    // and 1.
    messages.Clear();
    Type(dialog.PathEdit(), QString::fromStdString(folder + "/oneline.dat"));
    Click(dialog.DetectButton());
    Type(dialog.PathEdit(), QString::fromStdString(folder + "/missing.dat"));
    Click(dialog.DetectButton());
    ASSERT_EQ(messages.Count(), 2u);
    // A file that opens but shows no line end gives only an information message, while one that
    // can't be opened is an error.
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(messages.Texts()[0], "No line end was found within the first 1000 bytes of file\n\"" + folder +
                                       "/oneline.dat\".\nThe data file should be an ASCII data file.");
    EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Error);
    EXPECT_EQ(messages.Texts()[1], "Unable to open file\n\"" + folder + "/missing.dat\"");
    EXPECT_EQ(dialog.RecordLengthEdit()->text(), "81");  // unchanged by both
}

TEST(GeneralDlg, KeepsThePathsBytesAndRefusesWhatTheFileCannotHold) {
    CMessageRecorder messages;
    CatalogDefinition d;
    // The title has a byte above 0x7F and the notes have a CR LF, both of which a trip through an
    // edit control could change. The loop below checks that they come back as they were.
    d.Title = "Caf\xE9 stars";  // Windows-1252
    d.Notes = "line 1\r\nline 2";
    d.DataFilePath = "/data/old.dat";
    // Each letter of the folder name takes two bytes in UTF-8, and the accepted case with this
    // path expects exactly these bytes back from the text box.
    const std::string cyrillic = "/home/\xD0\x97\xD0\xB2\xD1\x91\xD0\xB7\xD0\xB4\xD1\x8B/bsc.dat";  // UTF-8
    const struct {
        // The prefix "/d/" counts towards the limit: 3 + 256 is 259 bytes and passes, 3 + 257 is
        // 260 and is refused.
        std::string path;
        QString length;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {"/d/" + std::string(256, 'a'), "55", nullptr},  // 259 bytes: what the file keeps
        {"/d/" + std::string(257, 'a'), "55",
         "The data file path is 260 bytes long; a catalog definition keeps at "
         "most 259 bytes of it.\nPlease move the data file to a folder with a "
         "shorter path."},
        {cyrillic, "5 5", "Please enter an integer."},
        {cyrillic, " -3 ", nullptr},  // the number is not judged here: Browse and Compile refuse it
    };
    for (const auto& c : cases) {
        // The recorder is shared by all the cases, so it is emptied before each one to keep the
        // count of one message true.
        messages.Clear();
        CGeneralDlg dialog(d);
        Show(dialog);
        Type(dialog.PathEdit(), QString::fromStdString(c.path));
        Type(dialog.RecordLengthEdit(), c.length);
        Click(dialog.OkButton());
        if (c.refusal) {
            // A refusal leaves the dialog open for correction. Nothing is applied in that case, so
            // the rest of the loop body is left out.
            EXPECT_TRUE(dialog.isVisible()) << c.path.size();
            ASSERT_EQ(messages.Count(), 1u);
            EXPECT_EQ(messages.Texts()[0], c.refusal);
            EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.path.size();
        EXPECT_EQ(messages.Count(), 0u);
        // ApplyTo writes into a copy, so d stays the unchanged start for the next case and the
        // yardstick for the title and the notes.
        CatalogDefinition out = d;
        dialog.ApplyTo(out);
        EXPECT_EQ(out.DataFilePath, c.path);
        // Blanks around the number are accepted and dropped, so " -3 " gives -3, while the blank
        // inside "5 5" makes it no integer.
        EXPECT_EQ(out.RecordLength, c.length.trimmed().toInt());
        // Texts the user did not touch keep their bytes, line ends included.
        EXPECT_EQ(out.Title, d.Title);
        EXPECT_EQ(out.Notes, d.Notes);
    }

    // A path the user leaves alone comes back byte for byte, even where it is no UTF-8.
    CatalogDefinition latin;
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows
    // it, and the "e" of "es" is one. The lone byte E9 in front of an "e" is not valid UTF-8.
    latin.DataFilePath =
        "/data/Donn\xE9"
        "es/x.dat";
    CGeneralDlg dialog(latin);
    Show(dialog);
    // Only the title is edited, so the dialog has a real change to apply while the path stays
    // untouched. The typed U+00E9 must come back as the single byte E9.
    Type(dialog.TitleEdit(), QStringLiteral("Caf\u00E9"));
    Click(dialog.OkButton());
    CatalogDefinition out = latin;
    dialog.ApplyTo(out);
    EXPECT_EQ(out.DataFilePath, latin.DataFilePath);
    EXPECT_EQ(out.Title, "Caf\xE9");
}

// ---- Fields ----

// Adds a field through the Add button and the field dialog.
void AddField(CFieldsDlg& dialog, const QString& name, int start, int end) {
    // The first function opens the field dialog and the second works in it while it is open, so
    // the second has to end with a click that closes it.
    WithModal<CFieldDlg>(
        [&] { Click(dialog.AddButton()); },
        [&](CFieldDlg* field) {
            EXPECT_EQ(field->windowTitle(), "Add a New Field");
            // Focus arrives through the event loop some time after the window opens, so the test
            // waits for it instead of checking once. A user can then type the name without a
            // click.
            EXPECT_TRUE(WaitUntil([field] { return QApplication::focusWidget() == field->NameEdit(); }));
            EXPECT_EQ(field->StartEdit()->text(), "1");
            Type(field->NameEdit(), name);
            Type(field->StartEdit(), QString::number(start));
            Type(field->EndEdit(), QString::number(end));
            Click(field->OkButton());
        });
}

std::vector<std::string> RowNames(const QTreeWidget* list) {
    // Takes the first column from the top row down, so the result shows the order of the list as
    // well as its contents.
    std::vector<std::string> names;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        names.push_back(list->topLevelItem(row)->text(0).toStdString());
    return names;
}

TEST(FieldsDlg, KeepsFieldsInStartColumnOrder) {
    CMessageRecorder messages;
    // The list starts empty. A record length of 0 means that fields are not held against the end
    // of the record, so only overlaps can be refused in this test.
    CFieldsDlg dialog({}, 0);
    Show(dialog);
    // Added with starts 20, 1 and 10, so the order A, B, C can only come from sorting by start
    // column.
    AddField(dialog, "C", 20, 25);
    AddField(dialog, "A", 1, 5);
    AddField(dialog, "B", 10, 12);
    EXPECT_EQ(RowNames(dialog.List()), (std::vector<std::string>{"A", "B", "C"}));
    // An equal start goes in front of the field already there.
    AddField(dialog, "B2", 10, 11);
    EXPECT_EQ(RowNames(dialog.List()), (std::vector<std::string>{"A", "B2", "B", "C"}));
    // Texts 2 and 3 of a row are the start and end columns. Row 1 is B2 with 10 to 11, so B2 and B
    // did not swap their values on insertion.
    EXPECT_EQ(dialog.List()->topLevelItem(1)->text(2), "10");
    EXPECT_EQ(dialog.List()->topLevelItem(1)->text(3), "11");

    // They overlap, so OK is refused and names them, the earlier first.
    Click(dialog.OkButton());
    // B2 covers 10 to 11 and B covers 10 to 12, so they share two columns and the dialog has to
    // stay open.
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "The fields \"B2\" and \"B\" overlap.\nPlease correct them.");

    // Edit re-sorts: B2 moved to 13-14 goes behind B. Double-clicking a row edits it.
    WithModal<CFieldDlg>([&] { DoubleClickRow(dialog.List(), 1); },
                         [&](CFieldDlg* field) {
                             EXPECT_EQ(field->windowTitle(), "Edit Field Information");
                             EXPECT_EQ(field->NameEdit()->text(), "B2");
                             // 13 to 14 lies between the end of B at 12 and the start of C at 20.
                             // That clears the overlap as well as moving the row from position 1
                             // to 2.
                             Type(field->StartEdit(), "13");
                             Type(field->EndEdit(), "14");
                             Click(field->OkButton());
                         });
    EXPECT_EQ(RowNames(dialog.List()), (std::vector<std::string>{"A", "B", "B2", "C"}));

    // Delete asks first; No keeps the field.
    messages.Clear();
    // The answers are used up in the order they are given here, so the first Delete gets No and
    // the second gets Yes. Both must be waiting before the clicks.
    messages.Answer(MsgAnswer::No);
    messages.Answer(MsgAnswer::Yes);
    // Row 2 is B2, since the edit above moved it behind B.
    ClickRow(dialog.List(), 2);
    Click(dialog.DeleteButton());
    EXPECT_EQ(RowNames(dialog.List()).size(), 4u);
    // No row is clicked again before this, so the row must still be selected after the answer No.
    Click(dialog.DeleteButton());
    EXPECT_EQ(RowNames(dialog.List()), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[0], "Delete the field \"B2\"?");
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);

    Click(dialog.OkButton());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.Fields().size(), 3u);
    // The second member is empty because AddField types only the name, the start and the end.
    EXPECT_EQ(dialog.Fields()[2], (FieldDefinition{"C", "", 20, 25}));
}

TEST(FieldsDlg, EveryColumnTitleReadsWhole) {
    CFieldsDlg dialog({}, 0);
    Show(dialog);
    const QHeaderView* header = dialog.List()->header();
    for (int c = 0; c < header->count(); ++c) {
        // Adds the column's title to the message if the check below fails, which otherwise would
        // not say which column it was.
        SCOPED_TRACE(dialog.List()->headerItem()->text(c).toStdString());
        // (the title with the header's padding, as the style lays it out)
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c));
    }
}

// The four columns stand whole in the list as the dialog opens, with nothing scrolled out of sight
// sideways: empty, and with more fields than the list shows at once (its vertical scroll bar then
// takes its share of the width).
TEST(FieldsDlg, TheColumnsStandWholeWithoutScrollingSideways) {
    std::vector<FieldDefinition> many;
    // Gives 1 to 9, 11 to 19 and so on up to 391 to 399: forty fields already in start order, with
    // one free column between neighbours so that none overlap.
    for (int i = 0; i < 40; ++i)
        many.push_back({"Field " + std::to_string(i + 1), "arcmin", 10 * i + 1, 10 * i + 9});
    for (const auto& fields : {std::vector<FieldDefinition>{}, many}) {
        SCOPED_TRACE(std::to_string(fields.size()) + " fields");
        CFieldsDlg dialog(fields, 0);
        Show(dialog);
        QTreeWidget* list = dialog.List();
        // Layout and resize events that are still waiting have to run first, or the widths
        // measured below could be those from before the scroll bar took its share.
        QCoreApplication::processEvents();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        const QHeaderView* header = list->header();
        for (int c = 0; c < header->count(); ++c) {
            SCOPED_TRACE(list->headerItem()->text(c).toStdString());
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c));
            // Together with the next check this puts the column's left edge at or right of 0 and
            // its right edge within the viewport, whose width leaves out the vertical scroll bar.
            EXPECT_GE(header->sectionViewportPosition(c), 0);
            EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), list->viewport()->width());
        }
    }
}

TEST(FieldsDlg, RefusesOverlapsAndFieldsPastTheRecord) {
    // Fields that end at 10 and start at 11 touch without overlapping, while a shared column 10 is
    // an overlap. A field may end on the last byte of the record: column 12 passes with a length
    // of 12 and fails with 11. A length of 0 switches that check off.
    const struct {
        std::vector<FieldDefinition> fields;
        int32_t recordLength;
        const char* refusal;
    } cases[] = {
        {{{"A", "", 1, 10}, {"B", "", 10, 12}},
         0,
         "The fields \"A\" and \"B\" overlap.\nPlease correct them."},
        {{{"A", "", 1, 10}, {"B", "", 11, 12}}, 0, nullptr},
        {{{"A", "", 1, 10}, {"B", "", 11, 12}}, 12, nullptr},
        {{{"A", "", 1, 10}, {"B", "", 11, 12}},
         11,
         "The field \"B\" (columns 11 to 12) does not lie within the record length of 11 bytes.\n"
         "Please correct the field, or the record length in the General dialog."},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so the counts below start at 0 without a Clear.
        CMessageRecorder messages;
        CFieldsDlg dialog(c.fields, c.recordLength);
        Show(dialog);
        Click(dialog.OkButton());
        if (!c.refusal) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(messages.Count(), 0u);
            continue;
        }
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0], c.refusal);
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    }

    // Edit and Delete need a selected row.
    CMessageRecorder messages;
    // The list has two fields but opens with no row selected, so both buttons must answer with the
    // message and not fall back on the first row.
    CFieldsDlg dialog(cases[1].fields, 0);
    Show(dialog);
    Click(dialog.EditButton());
    Click(dialog.DeleteButton());
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"No field is selected.", "No field is selected."}));
}

TEST(FieldDlg, ChecksTheFieldInOrder) {
    // Some rows break two rules and show which is checked first. With start 10000 and end 1 the
    // end is also less than the start, yet the refusal is about the range, so both ranges come
    // before the comparison. A field of one column, 7 to 7, is valid.
    const struct {
        const char *name, *start, *end;
        const char* refusal;
    } cases[] = {
        {"", "1", "1", "Please enter a name for the field."},
        {"Mag", "x", "1", "Please enter an integer."},
        {"Mag", "0", "1", "The start column must lie between 1 and 9999."},
        {"Mag", "10000", "1", "The start column must lie between 1 and 9999."},
        {"Mag", "1", "10000", "The end column must lie between 1 and 9999."},
        {"Mag", "5", "4", "The end column must not be less than the start column."},
        {"Mag", "1", "9999", nullptr},
        {"Mag", "7", "7", nullptr},
    };
    for (const auto& c : cases) {
        CMessageRecorder messages;
        CFieldDlg dialog("Field", {});
        Show(dialog);
        Type(dialog.NameEdit(), c.name);
        Type(dialog.StartEdit(), c.start);
        Type(dialog.EndEdit(), c.end);
        Click(dialog.OkButton());
        if (!c.refusal) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.start << "-" << c.end;
            // Reads the number back from the field the dialog hands out, not from its text box.
            EXPECT_EQ(dialog.Field().EndColumn, atoi(c.end));
            continue;
        }
        EXPECT_TRUE(dialog.isVisible()) << c.refusal;
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.refusal});
    }
}

TEST(FieldsDlg, ReferencesFollowTheirFieldsThroughTheView) {
    CMessageRecorder messages;
    CCatforgeDoc doc;
    // References are positions in the field list. Deleting Name moves RA, Dec, Mag and Size from 1
    // to 4 down to 0 to 3, and adding Id in front moves them up again. The checks therefore look
    // up names through the references and don't compare numbers.
    doc.m_Definition = FiveFields();
    doc.m_Definition.RAFields = {1, -1, -1};
    doc.m_Definition.DecFields = {-1, 2, -1, -1};
    doc.m_Definition.LabelFields = {0, -1, -1};
    doc.m_Definition.MagnitudeFields = {3, -1, -1};
    // The first member of a rule is the position of its field, here 4 for Size.
    doc.m_Definition.TypeRules = {{4, 0, 0, "x"}};
    CCatforgeView view(doc);
    view.show();
    // Name is deleted and a field in front of the others is added.
    messages.Answer(MsgAnswer::Yes);
    WithModal<CFieldsDlg>([&] { view.OnFields(); },
                          [&](CFieldsDlg* dialog) {
                              ClickRow(dialog->List(), 0);
                              Click(dialog->DeleteButton());
                              // What to do in the field dialog has to be arranged before the click
                              // on Add, because that click is what opens it.
                              WhenModalOf<CFieldDlg>([](CFieldDlg* field) {
                                  Type(field->NameEdit(), "Id");
                                  Type(field->StartEdit(), "1");
                                  // Columns 1 to 4 lie where Name was, in front of RA at 11, so OK
                                  // meets no overlap.
                                  Type(field->EndEdit(), "4");
                                  Click(field->OkButton());
                              });
                              Click(dialog->AddButton());
                              Click(dialog->OkButton());
                          });
    const CatalogDefinition& d = doc.m_Definition;
    // The lookups below index this list, so its size is settled first: five fields, less Name,
    // plus Id.
    ASSERT_EQ(d.Fields.size(), 5u);
    EXPECT_EQ(d.Fields[0].Name, "Id");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(d.Fields[static_cast<size_t>(d.RAFields[0])].Name, "RA");
    EXPECT_EQ(d.Fields[static_cast<size_t>(d.DecFields[1])].Name, "Dec");
    EXPECT_EQ(d.Fields[static_cast<size_t>(d.MagnitudeFields[0])].Name, "Mag");
    EXPECT_EQ(d.Fields[static_cast<size_t>(d.TypeRules[0].Field)].Name, "Size");
    // Id now stands at position 0, where Name was. A label reference left at 0 would silently take
    // its text from Id, so it has to become -1.
    EXPECT_EQ(d.LabelFields[0], -1);  // its field was deleted
}

// ---- Only OK changes the definition ----

TEST(DefinitionDialogs, CancelChangesNothingAndOkMarksTheDocument) {
    CMessageRecorder messages;
    // Kept apart from the documents, each of which gets its own copy, so that after Cancel the
    // whole definition can be compared with it.
    const CatalogDefinition start = FiveFields();
    const struct {
        const char* what;
        std::function<void(CCatforgeView&)> run;  // opens the dialog
        // The casts in these functions rely on run opening the matching class of dialog, so the
        // two must be changed together.
        std::function<void(QDialog*)> change;     // changes one control
        std::function<bool(const CatalogDefinition&)> changed;
    } cases[] = {
        {"General", [](CCatforgeView& v) { v.OnGeneral(); },
         [](QDialog* d) { Type(static_cast<CGeneralDlg*>(d)->TitleEdit(), "Sky"); },
         [](const CatalogDefinition& d) { return d.Title == "Sky"; }},
        {"Fields", [](CCatforgeView& v) { v.OnFields(); },
         [](QDialog* d) {
             auto* dialog = static_cast<CFieldsDlg*>(d);
             WhenModalOf<CFieldDlg>([](CFieldDlg* f) {
                 Type(f->NameEdit(), "Extra");
                 // Column 51 is the first after Size and the last within the record length of 51,
                 // so OK accepts the field.
                 Type(f->StartEdit(), "51");
                 Type(f->EndEdit(), "51");
                 Click(f->OkButton());
             });
             Click(dialog->AddButton());
         },
         [](const CatalogDefinition& d) { return d.Fields.size() == 6; }},
        {"RA/Dec", [](CCatforgeView& v) { v.OnRADec(); },
         [](QDialog* d) {
             auto* dialog = static_cast<CRADecDlg*>(d);
             // Format 2 needs just one field for the right ascension and, in the declination, just
             // the degrees, which are choice 1 after the sign. The two choices made here are
             // enough for OK to pass.
             Click(dialog->RAFormatButton(2));
             Choose(dialog->RAChoice(0), 1);
             Click(dialog->DecFormatButton(2));
             Choose(dialog->DecChoice(1), 2);
         },
         [](const CatalogDefinition& d) {
             return d.RAFormat == 2 && d.RAFields[0] == 1 && d.DecFields[1] == 2;
         }},
        {"Labels", [](CCatforgeView& v) { v.OnLabels(); },
         [](QDialog* d) {
             auto* dialog = static_cast<CLabelsDlg*>(d);
             // The prefix is typed first because a count of 0 disables its box. The check then
             // shows that the prefix is stored even though no label is in use.
             Type(dialog->PrefixEdit(0), "HR ");
             Click(dialog->CountButton(0));
         },
         [](const CatalogDefinition& d) { return d.LabelCount == 0 && d.LabelPrefixes[0] == "HR "; }},
        {"Size", [](CCatforgeView& v) { v.OnObjectSize(); },
         [](QDialog* d) { Click(static_cast<CSizeDlg*>(d)->UnitButton(2)); },
         [](const CatalogDefinition& d) { return d.SizeUnit == 2; }},
        {"Magnitudes", [](CCatforgeView& v) { v.OnMagnitudes(); },
         [](QDialog* d) {
             auto* dialog = static_cast<CMagnitudesDlg*>(d);
             // The count of 1 comes first because it enables the choice that the next line sets.
             Click(dialog->CountButton(1));
             Choose(dialog->FieldChoice(0), 3);
         },
         [](const CatalogDefinition& d) { return d.MagnitudeCount == 1 && d.MagnitudeFields[0] == 3; }},
        {"Object types", [](CCatforgeView& v) { v.OnObjectTypes(); },
         [](QDialog* d) { Click(static_cast<CObjectTypesDlg*>(d)->RulesButton()); },
         [](const CatalogDefinition& d) { return d.TypeMode == 1; }},
    };
    for (const auto& c : cases) {
        // The same change is made twice, each time on a new document: first ended by Cancel, which
        // must leave no trace, then by OK, which must store it.
        for (const bool ok : {false, true}) {
            CCatforgeDoc doc;
            doc.m_Definition = start;
            CCatforgeView view(doc);
            view.show();
            WithModal<QDialog>(
                [&] { c.run(view); },
                [&](QDialog* dialog) {
                    c.change(dialog);
                    // The dialog is known here only as a QDialog, so its buttons are found by
                    // their text, with or without the mark for the shortcut key.
                    const auto buttons = dialog->findChildren<QPushButton*>();
                    for (QPushButton* b : buttons)
                        if (b->text() == (ok ? "&OK" : "&Cancel") || b->text() == (ok ? "OK" : "Cancel")) {
                            Click(b);
                            // The click closes the dialog, so the search ends with the first
                            // match.
                            break;
                        }
                });
            EXPECT_EQ(doc.IsModified(), ok) << c.what;
            EXPECT_EQ(c.changed(doc.m_Definition), ok) << c.what;
            if (!ok) {
                // Compares the whole definition, so Cancel may not touch even the parts that the
                // changed check doesn't look at.
                EXPECT_EQ(doc.m_Definition, start) << c.what;
            }
        }
    }
    // Covers all the runs above, so neither Cancel nor a valid OK may raise a message or a
    // question.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

// ---- RA/Dec ----

TEST(RADecDlg, FormatsShowTheirFieldsAndKeepTheHiddenChoices) {
    CatalogDefinition d = FiveFields();
    // All three choices get a field, so there is something to lose when a format hides the minutes
    // and seconds.
    d.RAFields = {1, 2, 3};
    CRADecDlg dialog(d);
    Show(dialog);
    // Takes a function from position to choice, so the same code reads the three choices of the
    // right ascension and the four of the declination.
    auto enabled = [&](auto choice, int count) {
        std::vector<bool> states;
        for (int i = 0; i < count; ++i)
            states.push_back(choice(i)->isEnabled());
        return states;
    };
    auto ra = [&](int i) { return dialog.RAChoice(i); };
    auto dec = [&](int i) { return dialog.DecChoice(i); };
    // The formats need three, two, one and one fields in turn, always counted from the first
    // choice. The declination differs in its last format, which drops the sign and uses only the
    // degrees.
    const struct {
        int format;
        std::vector<bool> choices;
    } raCases[] = {{0, {true, true, true}},
                   {1, {true, true, false}},
                   {2, {true, false, false}},
                   {3, {true, false, false}}};
    for (const auto& c : raCases) {
        Click(dialog.RAFormatButton(c.format));
        EXPECT_EQ(enabled(ra, 3), c.choices) << "RA format " << c.format;
    }
    const struct {
        int format;
        std::vector<bool> choices;  // sign, degrees, minutes, seconds
    } decCases[] = {
        {0, {true, true, true, true}}, {1, {true, true, true, false}}, {2, {false, true, false, false}}};
    for (const auto& c : decCases) {
        Click(dialog.DecFormatButton(c.format));
        EXPECT_EQ(enabled(dec, 4), c.choices) << "Dec format " << c.format;
    }

    // RA in decimal hours: minutes and seconds are hidden but keep their fields, and OK writes
    // them back.
    Click(dialog.RAFormatButton(2));
    // The minutes were given field 2, and clicking through all four formats has not changed that.
    EXPECT_EQ(dialog.RAChoice(1)->currentIndex(), 2);
    // The definition came without declination fields, and format 2 needs the degrees, so OK would
    // be refused without this choice.
    Choose(dialog.DecChoice(1), 2);
    Click(dialog.OkButton());
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    CatalogDefinition out = d;
    dialog.ApplyTo(out);
    EXPECT_EQ(out.RAFormat, 2);
    EXPECT_EQ(out.RAFields, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(out.DecFormat, 2);
    // Only the degrees were chosen, so the other three stay at -1, which stands for no field.
    EXPECT_EQ(out.DecFields, (std::array<int32_t, 4>{-1, 2, -1, -1}));
}

TEST(RADecDlg, RefusesAnEpochOrFieldsItCannotUse) {
    // The epoch rows have valid fields, so only the epoch can be refused, and a small "j" is not
    // enough. Later rows leave out one needed field: format 0 with two of its three, then
    // declination format 1 with sign and degrees but no minutes.
    const struct {
        const char* epoch;
        int raFormat;
        std::vector<int> raChosen;  // positions chosen, in order from the first choice
        int decFormat;
        std::vector<int> decChosen;
        const char* refusal;
    } cases[] = {
        {"", 2, {1}, 2, {-1, 2}, "Please enter the epoch of the data, for example J2000.0 or B1950.0."},
        {"j2000.0", 2, {1}, 2, {-1, 2}, "The epoch must begin with B or J."},
        {"2000", 2, {1}, 2, {-1, 2}, "The epoch must begin with B or J."},
        {"J2000.0", 0, {1, 2}, 2, {-1, 2}, "Please choose the fields that give the right ascension."},
        {"J2000.0", 1, {1, 2}, 2, {-1, 2}, nullptr},
        {"J2000.0", 3, {1}, 1, {0, 2}, "Please choose the fields that give the declination."},
        {"B1950.0", 3, {1}, 1, {0, 2, 3}, nullptr},
        {"B1950.0", 0, {1, 2, 3}, 0, {0, 2, 3, 4}, nullptr},
    };
    for (const auto& c : cases) {
        CMessageRecorder messages;
        CRADecDlg dialog(FiveFields());
        Show(dialog);
        Type(dialog.EpochEdit(), c.epoch);
        // The format is set before the fields because it decides which choices are enabled.
        Click(dialog.RAFormatButton(c.raFormat));
        for (size_t i = 0; i < c.raChosen.size(); ++i)
            Choose(dialog.RAChoice(static_cast<int>(i)), c.raChosen[i]);
        Click(dialog.DecFormatButton(c.decFormat));
        for (size_t i = 0; i < c.decChosen.size(); ++i)
            if (c.decChosen[i] >= 0) Choose(dialog.DecChoice(static_cast<int>(i)), c.decChosen[i]);
        Click(dialog.OkButton());
        if (!c.refusal) {
            // The last case uses fields 2 and 3 for both coordinates and still passes: a choice
            // has to be made, but it need not differ from the others.
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.epoch << " " << c.raFormat;
            EXPECT_EQ(messages.Count(), 0u);
            continue;
        }
        EXPECT_TRUE(dialog.isVisible()) << c.refusal;
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.refusal});
    }
}

// ---- Labels, magnitudes and sizes ----

TEST(LabelsAndMagnitudesDlg, TheCountDecidesWhatIsNeeded) {
    // One table serves both dialogs, since they follow the same rule: the first count choices are
    // needed and the others are not. A count of 2 with only the first chosen is therefore refused.
    const struct {
        int count;
        std::vector<int> chosen;
        bool accepted;
    } cases[] = {
        {0, {}, true},  // passes whatever the choices hold
        {1, {}, false}, {1, {0}, true}, {2, {0}, false}, {3, {0, 1, 4}, true},
    };
    for (const auto& c : cases) {
        CMessageRecorder messages;
        CLabelsDlg labels(FiveFields());
        CMagnitudesDlg magnitudes(FiveFields());
        Show(labels);
        Show(magnitudes);
        Click(labels.CountButton(c.count));
        Click(magnitudes.CountButton(c.count));
        for (int i = 0; i < 3; ++i) {
            // With a count of 2, choices 0 and 1 are enabled and choice 2 is not.
            EXPECT_EQ(labels.FieldChoice(i)->isEnabled(), i < c.count);
            EXPECT_EQ(labels.PrefixEdit(i)->isEnabled(), i < c.count);
            EXPECT_EQ(magnitudes.FieldChoice(i)->isEnabled(), i < c.count);
        }
        for (size_t i = 0; i < c.chosen.size(); ++i) {
            Choose(labels.FieldChoice(static_cast<int>(i)), c.chosen[i]);
            Choose(magnitudes.FieldChoice(static_cast<int>(i)), c.chosen[i]);
        }
        // Labels come first, which fixes the order of the two refusals expected below.
        Click(labels.OkButton());
        Click(magnitudes.OkButton());
        EXPECT_EQ(labels.result() == QDialog::Accepted, c.accepted) << c.count;
        EXPECT_EQ(magnitudes.result() == QDialog::Accepted, c.accepted) << c.count;
        if (!c.accepted) {
            EXPECT_EQ(messages.Texts(),
                      (std::vector<std::string>{"Please choose the fields that give the object labels.",
                                                "Please choose the fields that give the magnitudes."}));
        }
    }
}

TEST(SizeDlg, ModeAndPositionAngleDecideWhatIsNeeded) {
    // Mode 0 needs no size field, mode 1 the major one and mode 2 both. The position angle is
    // asked for separately, so it can be needed even in mode 0, as the last two cases show.
    const struct {
        int mode;
        bool positionAngle;
        std::vector<int> chosen;  // major, minor, position angle; -1 leaves one open
        bool accepted;
    } cases[] = {
        {0, false, {}, true},         {1, false, {-1}, false},  {1, false, {3}, true},
        {2, false, {3}, false},       {2, false, {3, 4}, true}, {0, true, {}, false},
        {0, true, {-1, -1, 2}, true},
    };
    for (const auto& c : cases) {
        CMessageRecorder messages;
        CSizeDlg dialog(FiveFields());
        Show(dialog);
        Click(dialog.ModeButton(c.mode));
        // The box starts unchecked and a click toggles it, so it is clicked only in the cases that
        // want the angle.
        if (c.positionAngle) Click(dialog.PositionAngleBox());
        EXPECT_EQ(dialog.MajorChoice()->isEnabled(), c.mode >= 1);
        EXPECT_EQ(dialog.MinorChoice()->isEnabled(), c.mode == 2);
        EXPECT_EQ(dialog.PositionAngleChoice()->isEnabled(), c.positionAngle);
        // In the same order as the chosen lists, so {-1, -1, 2} sets the position angle alone.
        CFieldChoice* choices[] = {dialog.MajorChoice(), dialog.MinorChoice(), dialog.PositionAngleChoice()};
        for (size_t i = 0; i < c.chosen.size(); ++i)
            if (c.chosen[i] >= 0) Choose(choices[i], c.chosen[i]);
        // Clicked in every case, whatever the mode, so that the stored value checked below is
        // known to be 0.
        Click(dialog.RadiusButton());
        Click(dialog.OkButton());
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.mode << c.positionAngle;
        if (!c.accepted) {
            EXPECT_EQ(
                messages.Texts(),
                std::vector<std::string>{"Please choose the fields that give the size and position angle."});
            continue;
        }
        CatalogDefinition out = FiveFields();
        dialog.ApplyTo(out);
        EXPECT_EQ(out.SizeMode, c.mode);
        EXPECT_EQ(out.SizeIsDiameter, 0);  // radius
        EXPECT_EQ(out.HasPositionAngle, c.positionAngle ? 1 : 0);
    }
}

// A choice whose value names no field shows nothing and keeps the value unless one is chosen.
TEST(ListChoice, ValuesThatNameNothingAreKept) {
    CatalogDefinition d = FiveFields();
    d.MagnitudeCount = 2;
    // The fields have positions 0 to 4, so 7 names none of them. The second choice holds a valid
    // 1, and the third is open and not needed with a count of 2.
    d.MagnitudeFields = {7, 1, -1};
    CMagnitudesDlg dialog(d);
    Show(dialog);
    EXPECT_EQ(dialog.FieldChoice(0)->currentIndex(), -1);
    EXPECT_EQ(dialog.FieldChoice(1)->currentIndex(), 1);
    // The first field is needed and shows none: OK is refused until one is chosen.
    CMessageRecorder messages;
    Click(dialog.OkButton());
    EXPECT_TRUE(dialog.isVisible());
    Choose(dialog.FieldChoice(0), 4);
    Click(dialog.OkButton());
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    CatalogDefinition out = d;
    dialog.ApplyTo(out);
    // The 7 gave way only to the field that was chosen, and the untouched 1 and -1 came back as
    // they were.
    EXPECT_EQ(out.MagnitudeFields, (std::array<int32_t, 3>{4, 1, -1}));

    // A disabled choice that names nothing goes back as it was.
    CMagnitudesDlg none(d);
    Show(none);
    // With a count of 0 no choice is needed, so the 7 doesn't stop OK this time.
    Click(none.CountButton(0));
    Click(none.OkButton());
    CatalogDefinition kept = d;
    none.ApplyTo(kept);
    // The definition still holds {7, 1, -1}: an accepted dialog does not turn a value it can't
    // show into -1.
    EXPECT_EQ(kept.MagnitudeFields, d.MagnitudeFields);
    EXPECT_EQ(kept.MagnitudeCount, 0);
}

}  // namespace
