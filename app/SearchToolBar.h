// The "Misc" toolbar of the main frame with the search box: a drop-down box whose typed text is
// turned to capitals; Enter asks the active chart to find the text (searchEnter). The history of
// searched names is kept by the search subsystem; until it is built the box starts empty and
// nothing is kept between runs.
#pragma once

#include <QToolBar>

#include <string>

class QComboBox;
class QLineEdit;

class CSearchToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CSearchToolBar(const QString& caption, QWidget* parent = nullptr);

    // Puts the search box in the toolbar: 5/4 inch wide, its list 3/2 inch high.
    QComboBox* CreateSearchBox(int dpiX, int dpiY);
    // Finds the box's edit field and watches it for Enter.
    void SubclassComboEdit();
    void UnsubclassComboEdit();
    void LoadHistory();
    void SaveHistory();
    // The current text, put at the top of the history.
    std::string AddCurrentText();
    void AddToHistory(const QString& text);

    QComboBox* SearchBox() const { return m_Box; }
    // The edit field (null before SubclassComboEdit); keys typed into it are never shortcuts.
    QLineEdit* Edit() const { return m_Edit; }

signals:
    void searchEnter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_Box = nullptr;
    QLineEdit* m_Edit = nullptr;
};
