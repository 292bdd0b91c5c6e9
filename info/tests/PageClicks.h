// Test helper: clicking a link of a shown page with the mouse, as the user does.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

// A point on the first character of the link with that address, in viewport coordinates.
inline QPoint LinkPoint(QTextBrowser& view, const QString& href) {
    QTextDocument* doc = view.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().anchorHref() != href) continue;
            QTextCursor cursor(doc);
            cursor.setPosition(f.position() + 1);
            const QRect r = view.cursorRect(cursor);
            return QPoint(r.left() - 2, r.center().y());
        }
    }
    ADD_FAILURE() << "no link " << href.toStdString();
    return {};
}

inline void ClickLink(QTextBrowser& view, const QString& href) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, LinkPoint(view, href));
}
