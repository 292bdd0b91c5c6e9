/*
 * Edits a table of levels over a row of tabs, working on copies. The caller fills Levels before
 * exec, which loads the pages; accept gathers them into a scratch table and replaces Levels once
 * each page has passed. OK and Cancel both end in done, which remembers the tab.
 */
#include "LevelsSheet.h"

#include "LevelPage.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

int CLevelsSheet::s_LastPage = 0;

CLevelsSheet::CLevelsSheet(QWidget* parent) : QDialog(parent) {
    setObjectName("LevelsSheet");
    setWindowTitle(tr("View Levels"));
    m_Tabs = new QTabWidget(this);
    for (int i = 0; i < kLevelCount; ++i) {
        m_Pages[i] = new CLevelPage(m_Tabs);
        m_Pages[i]->setObjectName(QStringLiteral("LevelPage%1").arg(i + 1));
        m_Tabs->addTab(m_Pages[i], QString::number(i + 1));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLevelsSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLevelsSheet::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tabs);
    layout->addWidget(buttons);
}

int CLevelsSheet::exec() {
    for (int i = 0; i < kLevelCount; ++i)
        m_Pages[i]->ShowLevel(Levels[i]);
    m_Tabs->setCurrentIndex(s_LastPage);
    return QDialog::exec();
}

void CLevelsSheet::accept() {
    // A refused value is shown on its own page, which stays in front.
    const int shown = m_Tabs->currentIndex();
    // If page 4 refuses a value, what pages 1 to 3 gave is dropped with this copy.
    LevelTable taken = Levels;
    for (int i = 0; i < kLevelCount; ++i) {
        m_Tabs->setCurrentIndex(i);
        if (!m_Pages[i]->TakeLevel(taken[i])) return;
    }
    // Back to the user's tab, since done stores the current one; otherwise it would be the last
    // page.
    m_Tabs->setCurrentIndex(shown);
    Levels = taken;
    QDialog::accept();
}

void CLevelsSheet::done(int result) {
    s_LastPage = m_Tabs->currentIndex();
    QDialog::done(result);
}
