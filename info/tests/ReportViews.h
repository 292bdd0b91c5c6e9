// Test helpers for the two ways a report page is shown: laid out whole as a document, or as its
// heading above the table view. Both are read back as the same plain record (heading lines, head
// cells, body cells with their links), so that a test can hold them equal; links are clicked with
// the mouse on either.
#pragma once

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "HtmlBrowserWnd.h"
#include "ReportTableModel.h"
#include "ReportTableView.h"

#include <string>
#include <vector>

namespace reportviews {

struct ShownCell {
    std::string text, href, name;
    bool operator==(const ShownCell&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ShownCell& c) {
    return out << '[' << c.text << "|" << c.href << "|" << c.name << ']';
}

// What the user sees of a report page: the lines of text above the table (caption included), the
// head cells and the body rows.
struct ShownReport {
    std::vector<std::string> heading;
    std::vector<ShownCell> head;
    std::vector<std::vector<ShownCell>> rows;
};

// A page viewer's text with its paragraph and line separators as line breaks.
inline std::string PlainText(QString text) {
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text.toStdString();
}

inline QTextTable* FirstTableOf(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(child)) return table;
    return nullptr;
}

// The non-empty lines of a document before `end` (a position), or all of them.
inline std::vector<std::string> Lines(QTextDocument* doc, int end = -1) {
    std::vector<std::string> lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (end >= 0 && block.position() >= end) break;
        if (QTextCursor(block).currentTable()) continue;
        const std::string text = PlainText(block.text());
        if (!text.empty()) lines.push_back(text);
    }
    return lines;
}

inline ShownCell DocumentCell(QTextDocument* doc, const QTextTableCell& cell) {
    ShownCell shown;
    QTextCursor cursor(doc);
    cursor.setPosition(cell.firstPosition());
    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    shown.text = PlainText(cursor.selectedText());
    for (QTextBlock block = doc->findBlock(cell.firstPosition());
         block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isAnchor() || !shown.href.empty()) continue;
            shown.href = format.anchorHref().toStdString();
            shown.name = format.anchorNames().value(0).toStdString();
        }
    return shown;
}

// The report as a page laid out whole shows it.
inline ShownReport FromDocument(CHtmlBrowserWnd& view) {
    ShownReport report;
    EXPECT_FALSE(view.ShowsTableView());
    QTextDocument* doc = view.document();
    QTextTable* table = FirstTableOf(doc->rootFrame());
    if (!table) {
        ADD_FAILURE() << "no table";
        return report;
    }
    report.heading = Lines(doc, table->firstPosition());
    for (int c = 0; c < table->columns(); ++c)
        report.head.push_back(DocumentCell(doc, table->cellAt(0, c)));
    for (int r = 1; r < table->rows(); ++r) {
        std::vector<ShownCell> row;
        for (int c = 0; c < table->columns(); ++c)
            row.push_back(DocumentCell(doc, table->cellAt(r, c)));
        report.rows.push_back(row);
    }
    return report;
}

// The report as the heading and the table view show it.
inline ShownReport FromTableView(CHtmlBrowserWnd& view) {
    ShownReport report;
    EXPECT_TRUE(view.ShowsTableView());
    if (!view.TableView()) return report;
    report.heading = Lines(view.document());
    const CReportTableModel* model = view.TableView()->Model();
    for (int c = 0; c < model->columnCount(); ++c)
        report.head.push_back(
            {model->headerData(c, Qt::Horizontal).toString().toStdString(),
             model->headerData(c, Qt::Horizontal, CReportTableModel::LinkRole).toString().toStdString(),
             model->headerData(c, Qt::Horizontal, CReportTableModel::AnchorRole).toString().toStdString()});
    for (int r = 0; r < model->rowCount(); ++r) {
        std::vector<ShownCell> row;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            row.push_back({index.data().toString().toStdString(),
                           index.data(CReportTableModel::LinkRole).toString().toStdString(),
                           index.data(CReportTableModel::AnchorRole).toString().toStdString()});
        }
        report.rows.push_back(row);
    }
    return report;
}

inline ShownReport Shown(CHtmlBrowserWnd& view) {
    return view.ShowsTableView() ? FromTableView(view) : FromDocument(view);
}

inline void ExpectSameReport(const ShownReport& a, const ShownReport& b) {
    EXPECT_EQ(a.heading, b.heading);
    EXPECT_EQ(a.head, b.head);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (size_t r = 0; r < a.rows.size(); ++r)
        ASSERT_EQ(a.rows[r], b.rows[r]) << "row " << r;
}

// The report a page file holds, read by the document viewer: what either way must show.
inline ShownReport FromPageFile(const std::string& path) {
    CHtmlBrowserWnd reader;
    reader.SetTableViewMinCells(1 << 30);
    reader.resize(800, 600);
    reader.Navigate(path);
    return FromDocument(reader);
}

// A mouse click on the link `href` of the table view: a body cell (scrolled into sight first) or
// a head cell.
inline void ClickTableLink(CHtmlBrowserWnd& view, const QString& href) {
    CReportTableView* table = view.TableView();
    ASSERT_TRUE(table && view.ShowsTableView());
    const CReportTableModel* model = table->Model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal, CReportTableModel::LinkRole).toString() != href) continue;
        QHeaderView* head = table->horizontalHeader();
        const QPoint at(head->sectionViewportPosition(c) + head->sectionSize(c) / 2, head->height() / 2);
        QTest::mouseClick(head->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return;
    }
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            if (index.data(CReportTableModel::LinkRole).toString() != href) continue;
            const int across = table->horizontalScrollBar()->value();
            table->scrollTo(index);
            table->horizontalScrollBar()->setValue(across);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                              table->visualRect(index).center());
            return;
        }
    ADD_FAILURE() << "no link " << href.toStdString();
}

// A mouse click in the middle of body cell (row, column) of the shown report table, in the
// document or in the table view (the row scrolled into sight first).
inline void ClickBodyCell(CHtmlBrowserWnd& view, int row, int column) {
    if (view.ShowsTableView()) {
        CReportTableView* table = view.TableView();
        const QModelIndex index = table->Model()->index(row, column);
        ASSERT_TRUE(index.isValid()) << "no cell " << row << ", " << column;
        const int across = table->horizontalScrollBar()->value();
        table->scrollTo(index);
        table->horizontalScrollBar()->setValue(across);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(index).center());
        return;
    }
    QTextTable* table = FirstTableOf(view.document()->rootFrame());
    ASSERT_NE(table, nullptr);
    ASSERT_LT(row + 1, table->rows());
    const std::vector<QRectF> cells = view.RowCellRects({table, row + 1, {}});  // row 0 is the head
    ASSERT_LT(column, static_cast<int>(cells.size()));
    const QPoint at = cells[static_cast<size_t>(column)].center().toPoint() -
                      QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
    ASSERT_TRUE(view.viewport()->rect().contains(at)) << "cell " << row << ", " << column << " out of sight";
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The index of the first body row shown at the top of the table view.
inline int TopRow(CHtmlBrowserWnd& view) {
    return view.TableView()->rowAt(0);
}

}  // namespace reportviews
