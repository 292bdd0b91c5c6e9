// The rich-edit report control: defaults, the body font, appending at the end whatever the user
// did, the half-height blank line, and copying everything.

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "QtTestWaits.h"
#include "ReportRichEditCtrl.h"

namespace {

// Tolerance on point sizes: they are exact halves of whole twips.
constexpr double kPointTolerance = 1e-9;

QTextCharFormat FormatAt(QTextDocument* doc, int position) {
    QTextCursor cursor(doc);
    cursor.setPosition(position + 1);  // the format of the character before the cursor
    return cursor.charFormat();
}

TEST(ReportRichEdit, DefaultsAndBodyFont) {
    CReportRichEditCtrl ctrl;
    EXPECT_EQ(ctrl.HeadingFaceName(), "Times New Roman");
    EXPECT_EQ(ctrl.HeadingHeight(), 240);
    EXPECT_EQ(ctrl.BodyFaceName(), "Arial");
    EXPECT_EQ(ctrl.BodyHeight(), 200);
    EXPECT_TRUE(ctrl.isReadOnly());

    ctrl.SetHeadingFont("DejaVu Serif", 0, 280, 0, 0, 1);
    ctrl.SetBodyFont("DejaVu Sans", 0, 180);
    ctrl.SelectBodyFont();
    EXPECT_EQ(ctrl.CurrentHeight(), 180);
    ctrl.AppendText("Satellite 25544");
    const QTextCharFormat f = FormatAt(ctrl.document(), 0);
    EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"DejaVu Sans"});
    EXPECT_NEAR(f.fontPointSize(), 9.0, kPointTolerance);
    EXPECT_EQ(f.fontWeight(), QFont::Normal);
    EXPECT_FALSE(f.fontItalic());
    EXPECT_FALSE(f.fontUnderline());
    EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignNormal);
}

// Text goes to the end in the current format even after the user clicked into the text or
// selected some of it; the user's caret and selection are left alone.
TEST(ReportRichEdit, AppendsAtTheEndAfterAClick) {
    CReportRichEditCtrl ctrl;
    ctrl.resize(300, 200);
    ctrl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl, kTestDeadlineMs));
    ctrl.SelectBodyFont();
    ctrl.AppendText("First line");
    ctrl.AppendNewLine();
    QTest::mouseClick(ctrl.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 6));
    QTextCursor user = ctrl.textCursor();
    user.setPosition(1);
    user.setPosition(4, QTextCursor::KeepAnchor);
    ctrl.setTextCursor(user);

    ctrl.AppendText("Second \xCE\xB2 line\r\nThird");
    EXPECT_EQ(ctrl.toPlainText(), QString::fromUtf8("First line\nSecond \xCE\xB2 line\nThird"));
    EXPECT_EQ(ctrl.textCursor().selectionStart(), 1);
    EXPECT_EQ(ctrl.textCursor().selectionEnd(), 4);
    const int second = ctrl.toPlainText().indexOf("Second");
    EXPECT_NEAR(FormatAt(ctrl.document(), second).fontPointSize(), 10.0, kPointTolerance);
}

// A half line after a 10-point body line is 5 points high; the next text is again 10 points.
TEST(ReportRichEdit, HalfLineIsHalfTheHeight) {
    CReportRichEditCtrl ctrl;
    ctrl.resize(300, 200);
    ctrl.SelectBodyFont();
    ctrl.AppendText("Pass 1");
    ctrl.AppendNewLine();
    ctrl.AppendHalfLine();
    EXPECT_EQ(ctrl.CurrentHeight(), 200);
    ctrl.AppendText("Pass 2");

    QTextDocument* doc = ctrl.document();
    ASSERT_EQ(doc->blockCount(), 3);
    const QTextBlock body = doc->findBlockByNumber(0), half = doc->findBlockByNumber(1),
                     next = doc->findBlockByNumber(2);
    EXPECT_TRUE(half.text().isEmpty());
    EXPECT_NEAR(half.charFormat().fontPointSize(), 5.0, kPointTolerance);
    EXPECT_NEAR(FormatAt(doc, next.position()).fontPointSize(), 10.0, kPointTolerance);
    // Laid out, the blank line is about half as tall as a text line (leading rounds to pixels).
    doc->setTextWidth(300);
    const double bodyHeight = doc->documentLayout()->blockBoundingRect(body).height();
    const double halfHeight = doc->documentLayout()->blockBoundingRect(half).height();
    const double nextHeight = doc->documentLayout()->blockBoundingRect(next).height();
    EXPECT_NEAR(halfHeight / bodyHeight, 0.5, 0.15);
    EXPECT_DOUBLE_EQ(nextHeight, bodyHeight);
}

TEST(ReportRichEdit, CopyAllLeavesNoSelection) {
    CReportRichEditCtrl ctrl;
    ctrl.SelectBodyFont();
    ctrl.AppendText("NORAD 25544");
    ctrl.AppendNewLine();
    ctrl.AppendText("Apogee 420 km");
    QApplication::clipboard()->clear();
    ctrl.CopyAll();
    EXPECT_EQ(QApplication::clipboard()->text(), "NORAD 25544\nApogee 420 km");
    EXPECT_FALSE(ctrl.textCursor().hasSelection());
}

}  // namespace
