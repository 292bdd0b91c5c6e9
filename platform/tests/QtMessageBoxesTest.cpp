// The Qt message boxes: what a message says is shown as it stands.
#include "MessageBox.h"
#include "QtMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs act on the message box once it is open, polling until a generous deadline; a box that
// never opens ends the test with a failure rather than a hang.
void WhenMessageBoxOpens(std::function<void(QMessageBox*)> act) {
    auto* clock = new QElapsedTimer;
    clock->start();
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, clock, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box && clock->elapsed() < 60000) return;
        poll->stop();
        poll->deleteLater();
        delete clock;
        if (box)
            act(box);
        else
            ADD_FAILURE() << "no message box opened";
    });
    poll->start();
}

}  // namespace

TEST(QtMessageBoxes, TextIsPlainEvenWithMarkupBeforeTheFirstLineBreak) {
    // A file named after markup once turned the whole message into rich text.
    const std::string text = "Unable to open file\n\"<img src=x><b>bold</b>.cvd\"";
    const MessageHandler previous = SetMessageHandler({});
    InstallQtMessageBoxes();
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    WhenMessageBoxOpens([&](QMessageBox* box) {
        format = box->textFormat();
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ShowMessage("<b>" + text), MsgAnswer::Ok);
    SetMessageHandler(previous);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, QString::fromStdString("<b>" + text));
}
