// The observation editor's name field over the data folder that scripts/prepare-data builds, typed
// and left with Tab as the user does it: a common name that several objects carry offers them all,
// whatever type the object found before left in the Type box.
#include "CommonNameChoiceDlg.h"
#include "DataFolderResolver.h"
#include "ObjectTypes.h"
#include "ObservationDlg.h"
#include "ObservationNames.h"
#include "ObservingLog.h"
#include "QtTestWaits.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ObservationEditorDataFolder : public ResolverDataFolderTest {
protected:
    void SetUp() override {
        ResolverDataFolderTest::SetUp();
        if (HasFatalFailure()) return;
        sources = std::make_unique<FolderResolver>(*observer);
        sources->solar.ComputeAll(*observer);
    }

    // The editor of a new observation, with the chart's lookup over the folder.
    std::unique_ptr<CObservationDlg> Editor() {
        ObservationForm form;
        form.chartObserver = observer.get();
        form.lookup = [this](const std::string& name, int type, ObservedObject& found) {
            return LookUpObservedObject(sources->resolver, *observer, name, type, found);
        };
        auto editor = std::make_unique<CObservationDlg>(log, form, nullptr);
        editor->show();
        return editor;
    }

    // Types a name into the editor and leaves the field with Tab. A choice of several objects that
    // opens is answered: the row pick is chosen (-1: the choice is cancelled); the rows it offered
    // are returned, empty when it offered none.
    static std::vector<std::string> TypeName(CObservationDlg& editor, const char* typed, int pick) {
        std::vector<std::string> offered;
        bool answered = false;
        // The choice opens inside the Tab, or not at all: watched for as long as the Tab lasts.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&offered, &answered, pick] {
            auto* choice = qobject_cast<CCommonNameChoiceDlg*>(QApplication::activeModalWidget());
            if (answered || !choice || !choice->isVisible()) return;
            if (QApplication::activeWindow() != choice) {
                choice->activateWindow();
                return;
            }
            answered = true;
            for (int i = 0; i < choice->List()->count(); ++i)
                offered.push_back(choice->List()->item(i)->text().toStdString());
            if (pick < 0) {
                choice->reject();
            } else {
                choice->List()->setCurrentRow(pick);
                QTest::mouseClick(choice->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            }
        });
        watch.start(5);
        auto* name = editor.findChild<QLineEdit*>("edit253");
        EXPECT_TRUE(GiveFocus(name));
        name->selectAll();
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Tab);
        watch.stop();
        return offered;
    }

    static std::string Shown(CObservationDlg& editor, const char* control) {
        if (auto* edit = editor.findChild<QLineEdit*>(control)) return edit->text().toStdString();
        return editor.findChild<QComboBox*>(control)->currentText().toStdString();
    }

    std::unique_ptr<FolderResolver> sources;
    CObservingLog log;
};

// The Type box after a name found holds that object's type; it was filled in, not chosen, so the
// next name is looked up of any type: "Lagoon Nebula" and "Helix" offer their objects after an
// open cluster, a bright nebula or a planetary nebula as after a galaxy, and as in an editor just
// opened.
TEST_F(ObservationEditorDataFolder, ATypeLeftByTheNameBeforeNeverPicksOneOfSeveralObjects) {
    struct Case {
        const char* before;
        int beforePick;  // the row picked when the name before offers a choice
        const char* beforeType;
        const char* typed;
    } const cases[] = {
        {"Double Cluster", 0, "Open Cluster", "Lagoon Nebula"},
        {"M 42", -1, "Bright Nebula", "Lagoon Nebula"},
        {"M 57", -1, "Planetary Nebula", "Helix"},
        {"M 31", -1, "Galaxy", "Lagoon Nebula"},
        {"M 31", -1, "Galaxy", "Helix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + ", then " + c.typed);
        std::vector<std::string> alone;
        {
            const auto fresh = Editor();
            alone = TypeName(*fresh, c.typed, -1);
        }
        // What the search box offers, each row as the choice shows it.
        const SearchBoxTarget searchBox = sources->resolver.ResolveSearchText(c.typed);
        ASSERT_EQ(searchBox.What, SearchBoxTarget::SeveralObjects);
        ASSERT_EQ(alone.size(), searchBox.Choices.size());

        const auto editor = Editor();
        TypeName(*editor, c.before, c.beforePick);
        ASSERT_EQ(Shown(*editor, "combo623"), c.beforeType);
        const std::string filedBefore = Shown(*editor, "edit253");
        const std::vector<std::string> offered = TypeName(*editor, c.typed, -1);
        EXPECT_EQ(offered, alone) << "filed as " << Shown(*editor, "edit253") << " after " << filedBefore;
        // Cancelled, the choice fills in nothing.
        EXPECT_EQ(Shown(*editor, "edit253"), c.typed);
        EXPECT_EQ(Shown(*editor, "combo623"), "");
    }
}

}  // namespace
