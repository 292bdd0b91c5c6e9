// The View Levels sheet (the main frame's command 32987): ten pages captioned "1" to "10", one for
// each level definition. OK takes every page (a refused value shows its page and keeps the sheet
// open); Cancel changes nothing. The sheet opens on the page that was active when it was last
// closed in this run.
#pragma once

#include "LevelDefinition.h"

#include <QDialog>

#include <array>

class CLevelPage;
class QTabWidget;

class CLevelsSheet : public QDialog {
    Q_OBJECT
public:
    explicit CLevelsSheet(QWidget* parent = nullptr);

    int exec() override;
    void accept() override;
    void done(int result) override;

    LevelTable Levels{};
    QTabWidget* Tabs() const { return m_Tabs; }

private:
    QTabWidget* m_Tabs = nullptr;
    std::array<CLevelPage*, kLevelCount> m_Pages{};
    // The page shown when the sheet was last closed (for the whole run).
    static int s_LastPage;
};
