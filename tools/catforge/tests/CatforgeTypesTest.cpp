// The object types, type rule, user symbols and symbol editor dialogs offscreen: symbol lists and
// codes, the rule table's rows and item data, the colour buttons, and the preview's pixels.
#include "CatforgeDoc.h"
#include "CatforgeTestSupport.h"
#include "CatforgeView.h"
#include "MessageRecorder.h"
#include "ObjectTypesDlg.h"
#include "SymbolDlg.h"
#include "SymbolPreview.h"
#include "TypeRuleDlg.h"
#include "UserSymbolsDlg.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CatalogDefinition TwoSymbolsThreeRules() {
    CatalogDefinition d;
    d.RecordLength = 31;
    d.Fields = {{"Name", "", 1, 10}, {"Type", "", 11, 20}, {"Mag", "", 21, 30}};
    d.UserSymbols = {{"Cross", "-16,0,MA,32,0,DR,0,-16,MA,0,32,DR"}, {"Ring", "0,0,CIR,8,CIR"}};
    d.TypeRules = {{1, 3, 1, "Gx"}, {1, 5, 3, "OC"}, {1, 4, 4, "Gb"}};
    return d;
}

std::vector<int> ItemData(const QTreeWidget* list) {
    std::vector<int> data;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        data.push_back(list->topLevelItem(row)->data(0, Qt::UserRole).toInt());
    return data;
}

std::vector<std::string> Column(const QTreeWidget* list, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts.push_back(list->topLevelItem(row)->text(column).toStdString());
    return texts;
}

TEST(ObjectTypesDlg, UserSymbolsFollowTheStandardOnesInTheSymbolList) {
    const CatalogDefinition d = TwoSymbolsThreeRules();
    CObjectTypesDlg dialog(d);
    Show(dialog);
    CSymbolChoice* symbols = dialog.DefaultSymbolChoice();
    ASSERT_EQ(symbols->count(), 13);
    EXPECT_EQ(symbols->itemText(9), "Star");
    EXPECT_EQ(symbols->itemText(11), "Cross");
    EXPECT_EQ(symbols->itemText(12), "Ring");
    EXPECT_EQ(dialog.DefaultTypeChoice()->count(), 13);
    EXPECT_EQ(dialog.DefaultTypeChoice()->itemText(8), "Star");
    // The rules' table names their fields, symbols and types.
    EXPECT_EQ(Column(dialog.RuleList(), 0), (std::vector<std::string>{"Type", "Type", "Type"}));
    EXPECT_EQ(Column(dialog.RuleList(), 2),
              (std::vector<std::string>{"Galaxy", "Open Cluster", "Globular Cluster"}));
    EXPECT_EQ(Column(dialog.RuleList(), 3),
              (std::vector<std::string>{"Galaxy", "Open Cluster", "Globular Cluster"}));

    // The second user symbol as default is stored as -2 and shown again at position 12.
    Choose(symbols, 12);
    Choose(dialog.DefaultTypeChoice(), 8);
    Click(dialog.OkButton());
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    CatalogDefinition out = d;
    dialog.ApplyTo(out);
    EXPECT_EQ(out.DefaultSymbol, -2);
    EXPECT_EQ(out.DefaultObjectType, 8);
    CObjectTypesDlg again(out);
    EXPECT_EQ(again.DefaultSymbolChoice()->currentIndex(), 12);
}

TEST(ObjectTypesDlg, EditingAndDeletingRulesKeepTheTableAndTheListInStep) {
    CMessageRecorder messages;
    const CatalogDefinition d = TwoSymbolsThreeRules();
    {
        CObjectTypesDlg dialog(d);
        Show(dialog);
        // Edit and Delete need a chosen row.
        Click(dialog.EditButton());
        Click(dialog.DeleteButton());
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Please choose an item from the list.",
                                                              "Please choose an item from the list."}));
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);

        // Editing the first rule moves its row to the end; the rule stays first in the list.
        WithModal<CTypeRuleDlg>([&] { DoubleClickRow(dialog.RuleList(), 0); },
                                [](CTypeRuleDlg* rule) {
                                    EXPECT_EQ(rule->FieldChoice()->currentIndex(), 1);
                                    EXPECT_EQ(rule->SymbolChoice()->currentIndex(), 3);
                                    EXPECT_EQ(rule->TypeChoice()->currentIndex(), 1);
                                    Type(rule->ValueEdit(), "G");
                                    Choose(rule->SymbolChoice(), 11);
                                    Click(rule->OkButton());
                                });
        EXPECT_EQ(ItemData(dialog.RuleList()), (std::vector<int>{1, 2, 0}));
        EXPECT_EQ(Column(dialog.RuleList(), 1), (std::vector<std::string>{"OC", "Gb", "G"}));
        EXPECT_EQ(Column(dialog.RuleList(), 2).back(), "Cross");
        ASSERT_EQ(dialog.Rules().size(), 3u);
        EXPECT_EQ(dialog.Rules()[0], (TypeRule{1, -1, 1, "G"}));

        // A rule added without a field keeps -1 and goes to the end of both.
        WithModal<CTypeRuleDlg>([&] { Click(dialog.AddButton()); },
                                [](CTypeRuleDlg* rule) {
                                    EXPECT_EQ(rule->FieldChoice()->currentIndex(), -1);
                                    EXPECT_EQ(rule->SymbolChoice()->currentIndex(), 0);
                                    Type(rule->ValueEdit(), "X");
                                    Click(rule->OkButton());
                                });
        ASSERT_EQ(dialog.Rules().size(), 4u);
        EXPECT_EQ(dialog.Rules()[3], (TypeRule{-1, 0, 0, "X"}));
        EXPECT_EQ(ItemData(dialog.RuleList()).back(), 3);
    }
    {
        // Deleting the first of three rules leaves rows whose item data 0 and 1 name the former
        // second and third.
        CObjectTypesDlg dialog(d);
        Show(dialog);
        ClickRow(dialog.RuleList(), 0);
        Click(dialog.DeleteButton());
        EXPECT_EQ(ItemData(dialog.RuleList()), (std::vector<int>{0, 1}));
        EXPECT_EQ(Column(dialog.RuleList(), 1), (std::vector<std::string>{"OC", "Gb"}));
        ASSERT_EQ(dialog.Rules().size(), 2u);
        EXPECT_EQ(dialog.Rules()[0].Value, "OC");
        // and the rows still open the rules they name.
        WithModal<CTypeRuleDlg>([&] { DoubleClickRow(dialog.RuleList(), 1); },
                                [](CTypeRuleDlg* rule) {
                                    EXPECT_EQ(rule->ValueEdit()->text(), "Gb");
                                    Click(rule->CancelButton());
                                });
    }
}

TEST(TypeRuleDlg, AFieldOrSymbolThatNamesNothingIsKept) {
    CatalogDefinition d = TwoSymbolsThreeRules();
    const TypeRule stale{7, -9, 2, "Q"};  // field 7 and user symbol 8 are gone
    {
        CTypeRuleDlg dialog(stale, d);
        Show(dialog);
        EXPECT_EQ(dialog.FieldChoice()->currentIndex(), -1);
        EXPECT_EQ(dialog.SymbolChoice()->currentIndex(), -1);
        Click(dialog.OkButton());
        EXPECT_EQ(dialog.Rule(), stale);
    }
    {
        // Codes 11 and up are no symbol either, though position 11 is the first user symbol.
        CTypeRuleDlg dialog(TypeRule{0, 11, 0, ""}, d);
        EXPECT_EQ(dialog.SymbolChoice()->currentIndex(), -1);
        EXPECT_EQ(dialog.Rule().Symbol, 11);
    }
    {
        CTypeRuleDlg dialog(stale, d);
        Show(dialog);
        Choose(dialog.FieldChoice(), 2);
        Choose(dialog.SymbolChoice(), 9);
        Click(dialog.OkButton());
        EXPECT_EQ(dialog.Rule(), (TypeRule{2, 9, 2, "Q"}));
    }
    // The table shows such a rule with empty cells.
    d.TypeRules = {stale};
    CObjectTypesDlg types(d);
    EXPECT_EQ(Column(types.RuleList(), 0), std::vector<std::string>{""});
    EXPECT_EQ(Column(types.RuleList(), 2), std::vector<std::string>{""});
}

// Answers the colour chooser: checks the colour it opened with and picks another.
void PickColour(QColor expectedStart, QColor pick) {
    WhenModalOf<QColorDialog>([expectedStart, pick](QColorDialog* chooser) {
        EXPECT_EQ(chooser->currentColor(), expectedStart);
        chooser->setCurrentColor(pick);
        Click(chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
}

TEST(ObjectTypesDlg, TheColourModeEnablesTheColourButtons) {
    CatalogDefinition d;
    CObjectTypesDlg dialog(d);
    Show(dialog);
    EXPECT_TRUE(dialog.StandardColoursButton()->isChecked());
    EXPECT_FALSE(dialog.ScreenButton()->isEnabled());
    EXPECT_FALSE(dialog.PrinterButton()->isEnabled());
    Click(dialog.CustomColoursButton());
    EXPECT_TRUE(dialog.ScreenButton()->isEnabled());
    EXPECT_TRUE(dialog.PrinterButton()->isEnabled());

    // The chooser opens on the current colour; OK stores the new one as a Windows colour value.
    PickColour(QColor(255, 255, 255), QColor(255, 64, 0));
    Click(dialog.ScreenButton());
    EXPECT_EQ(dialog.ScreenColour(), 0x0040FF);
    PickColour(QColor(0, 0, 0), QColor(0, 0, 128));
    Click(dialog.PrinterButton());
    EXPECT_EQ(dialog.PrinterColour(), 0x800000);
    // Cancel in the chooser keeps the colour.
    WhenModalOf<QColorDialog>([](QColorDialog* chooser) {
        chooser->setCurrentColor(Qt::green);
        Click(chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
    });
    Click(dialog.ScreenButton());
    EXPECT_EQ(dialog.ScreenColour(), 0x0040FF);

    Click(dialog.StandardColoursButton());
    EXPECT_FALSE(dialog.ScreenButton()->isEnabled());
    Click(dialog.CustomColoursButton());
    Click(dialog.OkButton());
    CatalogDefinition out;
    dialog.ApplyTo(out);
    EXPECT_EQ(out.ColourMode, 1);
    EXPECT_EQ(out.ScreenColour, 0x0040FF);
    EXPECT_EQ(out.PrinterColour, 0x800000);
}

TEST(UserSymbolsDlg, AddEditAndDeleteThroughTheSymbolEditor) {
    CMessageRecorder messages;
    CUserSymbolsDlg dialog(
        {{"Cross", "-16,0,MA,32,0,DR"}, {"Ring", "0,0,CIR,8,CIR"}, {"Dot", "0,0,CIR,1,CIR"}});
    Show(dialog);
    WithModal<CSymbolDlg>([&] { Click(dialog.AddButton()); },
                          [](CSymbolDlg* symbol) {
                              EXPECT_EQ(symbol->NameEdit()->text(), "<New Symbol>");
                              EXPECT_TRUE(symbol->TextEdit()->toPlainText().isEmpty());
                              Type(symbol->NameEdit(), "Bar");
                              Type(symbol->TextEdit(), "-8,0,MA,\n16,0,DR");
                              Click(symbol->OkButton());
                          });
    ASSERT_EQ(dialog.Symbols().size(), 4u);
    // Kept as typed, the line break as the definition has always stored it.
    EXPECT_EQ(dialog.Symbols()[3], (UserSymbol{"Bar", "-8,0,MA,\r\n16,0,DR"}));

    WithModal<CSymbolDlg>(
        [&] { DoubleClickRow(dialog.List(), 0); },
        [](CSymbolDlg* symbol) {
            EXPECT_EQ(symbol->NameEdit()->text(), "Cross");
            EXPECT_EQ(symbol->Codes(), (std::vector<int16_t>{-1600, 0, 10001, 3200, 0, 10002}));
            Type(symbol->NameEdit(), "Plus");
            Click(symbol->OkButton());
        });
    EXPECT_EQ(Column(dialog.List(), 0), (std::vector<std::string>{"Ring", "Dot", "Bar", "Plus"}));
    EXPECT_EQ(ItemData(dialog.List()), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(dialog.Symbols()[0].Name, "Plus");

    ClickRow(dialog.List(), 0);  // Ring, symbol 1
    Click(dialog.DeleteButton());
    EXPECT_EQ(ItemData(dialog.List()), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(dialog.NewIndexOfOld(), (std::vector<int>{0, -1, 1}));
    Click(dialog.EditButton());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please choose an item from the list."});
}

TEST(UserSymbolsDlg, DeletingASymbolRenumbersTheCodesThatNameSymbols) {
    CCatforgeDoc doc;
    doc.m_Definition = TwoSymbolsThreeRules();
    doc.m_Definition.UserSymbols.push_back({"Dot", "0,0,CIR,1,CIR"});
    doc.m_Definition.DefaultSymbol = UserSymbolCode(2);            // Dot
    doc.m_Definition.TypeRules = {{1, UserSymbolCode(0), 0, "a"},  // Cross
                                  {1, UserSymbolCode(1), 0, "b"},  // Ring, deleted
                                  {1, kSymbolGalaxy, 0, "c"}};
    CCatforgeView view(doc);
    view.show();
    WithModal<CUserSymbolsDlg>([&] { view.OnUserSymbols(); },
                               [](CUserSymbolsDlg* dialog) {
                                   ClickRow(dialog->List(), 1);
                                   Click(dialog->DeleteButton());
                                   Click(dialog->OkButton());
                               });
    const CatalogDefinition& d = doc.m_Definition;
    ASSERT_EQ(d.UserSymbols.size(), 2u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(d.DefaultSymbol, UserSymbolCode(1));  // Dot moved up
    EXPECT_EQ(d.TypeRules[0].Symbol, UserSymbolCode(0));
    EXPECT_EQ(d.TypeRules[1].Symbol, kSymbolUnspecified);  // the circle
    EXPECT_EQ(d.TypeRules[2].Symbol, kSymbolGalaxy);
}

// ---- The preview ----

QColor Pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// The x of the first and last pixels of a colour on a row, or -1.
std::pair<int, int> RunOf(const QImage& image, int y, QColor colour) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) != colour) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

QImage PreviewOf(const QString& text) {
    CSymbolDlg dialog(UserSymbol{"Test", ""});
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Type(dialog.TextEdit(), text);
    Click(dialog.TestButton());
    return dialog.Preview()->grab().toImage();
}

TEST(SymbolPreview, DrawsThroughTheInterpreter) {
    // The preview is 97 pixels: 96 across the symbol's 32 units, 3 pixels a unit, centre (48, 48).
    const QColor black(0, 0, 0), grey(128, 128, 128), white(255, 255, 255);
    constexpr int kCentre = 48;
    constexpr int kTolerance = 1;  // pixels, for where a rasterised circle meets a row

    // A horizontal line through the centre, half the symbol wide: 8 units each side.
    QImage line = PreviewOf("-8,0,MA,16,0,DR");
    auto [lineStart, lineEnd] = RunOf(line, kCentre, white);
    EXPECT_EQ(lineStart, kCentre - 24);
    EXPECT_EQ(lineEnd, kCentre + 24);
    EXPECT_EQ(Pixel(line, kCentre, kCentre - 3), black);
    EXPECT_EQ(Pixel(line, kCentre, kCentre + 3), black);
    auto [outlineLeft, outlineRight] = RunOf(line, kCentre, grey);  // the outline still grey
    EXPECT_NEAR(outlineLeft, 0, kTolerance);
    EXPECT_NEAR(outlineRight, 96, kTolerance);

    // A circle of radius 0, then one of 16 units: the outline, white over the grey.
    QImage outline = PreviewOf("0,0,CIR,16,CIR");
    auto [left, right] = RunOf(outline, kCentre, white);
    EXPECT_NEAR(left, 0, kTolerance);
    EXPECT_NEAR(right, 96, kTolerance);
    auto [top, bottom] = RunOf(outline.transformed(QTransform().rotate(90)), kCentre, white);
    EXPECT_NEAR(top, 0, kTolerance);
    EXPECT_NEAR(bottom, 96, kTolerance);
    EXPECT_EQ(RunOf(outline, kCentre, grey).first, -1);
    EXPECT_EQ(Pixel(outline, kCentre, kCentre), black);  // no dot for the circle of no size

    // Nothing to draw: the grey outline alone.
    QImage empty = PreviewOf("");
    EXPECT_EQ(RunOf(empty, kCentre, white).first, -1);
    EXPECT_NEAR(RunOf(empty, kCentre, grey).first, 0, kTolerance);
    EXPECT_EQ(Pixel(empty, kCentre, kCentre), black);
}

TEST(SymbolDlg, TestDrawsWhatIsTypedAndCancelKeepsNothing) {
    CUserSymbolsDlg list(std::vector<UserSymbol>{{"Bar", "-8,0,MA,16,0,DR"}});
    Show(list);
    WithModal<CSymbolDlg>(
        [&] { DoubleClickRow(list.List(), 0); },
        [](CSymbolDlg* symbol) {
            // Opening compiles the text once, so the first paint shows it.
            EXPECT_EQ(symbol->Preview()->Codes(), (std::vector<int16_t>{-800, 0, 10001, 1600, 0, 10002}));
            Type(symbol->TextEdit(), "ma,0,0,cir;8;Cir");
            EXPECT_EQ(symbol->Preview()->Codes().size(), 6u);  // until Test
            Click(symbol->TestButton());
            EXPECT_EQ(symbol->Preview()->Codes(), (std::vector<int16_t>{10001, 0, 0, 10004, 800, 10004}));
            Click(symbol->CancelButton());
        });
    EXPECT_EQ(list.Symbols()[0].DrawingText, "-8,0,MA,16,0,DR");
}

}  // namespace
