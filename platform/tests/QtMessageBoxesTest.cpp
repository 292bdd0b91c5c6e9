// The Qt message boxes: what a message says is shown as it stands.
#include "MessageBox.h"
#include "QtMessageBoxes.h"
#include "WindowFit.h"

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

// A long caption over a short message: the box is made wide enough for the title bar to show the
// whole caption with the name the program adds after it, not "Data Imp...Scriblift".
TEST(QtMessageBoxes, TheTitleBarShowsTheWholeCaption) {
    const struct {
        const char* program;
        const char* caption;
        const char* text;
    } cases[] = {
        {"Scriblift", "Data Import Successful", "Imported 2 object notes."},
        {"Ledgerhaul", "Data Import Successful", "Manufacturers: 0\nObservations 0"},
        {"Cleanslate", "", "Done."},
        {"Catforge", "Catforge", "Unable to open file\n\"a.dat\""},
    };
    const MessageHandler previous = SetMessageHandler({});
    InstallQtMessageBoxes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        QApplication::setApplicationDisplayName(QString::fromLatin1(c.program));
        QString cut = "no box";
        WhenMessageBoxOpens([&](QMessageBox* box) {
            cut = CutTitle(box, QString::fromLatin1(c.program));
            box->button(QMessageBox::Ok)->click();
        });
        ShowMessage(c.text, MsgIcon::Information, MsgButtons::Ok, c.caption);
        EXPECT_EQ(cut, QString()) << cut.toStdString();
    }
    QApplication::setApplicationDisplayName(QString());
    SetMessageHandler(previous);
}

// The questions for a file that could not be saved: Retry (Enter), or for a file that refuses the
// save "Save to New File" (Enter), then "Save As..." and Cancel, each answered as itself.
TEST(QtMessageBoxes, TheQuestionsOfAFailedSaveAreAnsweredAsThemselves) {
    const struct {
        MsgButtons buttons;
        MsgAnswer preset;
        QMessageBox::StandardButton first;  // the button of the preset answer
        const char* firstLabel;             // its label, where the program sets it
    } sets[] = {
        {MsgButtons::RetrySaveAsCancel, MsgAnswer::Retry, QMessageBox::Retry, nullptr},
        {MsgButtons::NewFileSaveAsCancel, MsgAnswer::NewFile, QMessageBox::Yes, "Save to &New File"},
    };
    const MessageHandler previous = SetMessageHandler({});
    InstallQtMessageBoxes();
    for (const auto& set : sets) {
        for (const auto& [button, answer] :
             {std::pair{set.first, set.preset}, std::pair{QMessageBox::Save, MsgAnswer::SaveAs},
              std::pair{QMessageBox::Cancel, MsgAnswer::Cancel}}) {
            SCOPED_TRACE(static_cast<int>(set.buttons));
            QStringList labels;
            bool preset = false;
            WhenMessageBoxOpens([&, button = button](QMessageBox* box) {
                for (QAbstractButton* b : box->buttons())
                    labels << b->text();
                preset = box->defaultButton() == box->button(set.first);
                box->button(button)->click();
            });
            EXPECT_EQ(ShowMessage("The observing log could not be saved.", MsgIcon::Warning, set.buttons,
                                  set.preset),
                      answer);
            EXPECT_TRUE(labels.contains("Save &As...")) << labels.join(", ").toStdString();
            if (set.firstLabel) {
                EXPECT_TRUE(labels.contains(set.firstLabel)) << labels.join(", ").toStdString();
            }
            EXPECT_EQ(labels.size(), 3);
            EXPECT_TRUE(preset);
        }
    }
    SetMessageHandler(previous);
}
