// An up-down control: two small arrow buttons that step an integer position within a range,
// either stopping at the ends or wrapping round. With an integer buddy edit it reads the edit's
// number before a step and writes the new position back into it; the user may still type any
// text into the edit, which the dialog checks on OK. A buddy that shows one of a few texts
// instead (a month's name, North or South) takes one of them typed, or the start of one.
//
// The Up and Down arrow keys in the buddy step as the arrow buttons do.
#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QToolButton;

class CUpDown : public QWidget {
    Q_OBJECT
public:
    explicit CUpDown(QWidget* parent = nullptr);

    void SetRange(int low, int high);
    void SetWrap(bool wrap) { m_wrap = wrap; }
    // The edit this control steps; null for a control whose position the dialog shows as a text
    // of its own, without a field the user could type into.
    void SetBuddy(QLineEdit* buddy);
    // The buddy shows the text of the position (the first text for the lowest position) instead
    // of its number. The user may type a text, its start or a longer word that starts with it,
    // without regard to case (the first that fits wins); with `numbered` also its number counted
    // from 1 (3 for the third text).
    void SetChoices(const QStringList& texts, bool numbered = false);
    const QStringList& Choices() const { return m_choices; }
    // The position the buddy's text names, when it names one of the choices.
    bool TypedChoice(int& position) const;
    int Position() const { return m_position; }
    // Sets the position (brought into the range) without a notice.
    void SetPosition(int position);
    int Low() const { return m_low; }
    int High() const { return m_high; }

    // One step up (+1) or down (-1), as a click on an arrow.
    void Step(int delta);

    // Up and Down in an integer edit that has no arrows beside it step its number within
    // [low, high], as if it had them.
    static void StepWithArrowKeys(QLineEdit* edit, int low, int high);

signals:
    // The position moved by a click on an arrow or an arrow key.
    void positionChanged(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Clamp(int position) const;
    // The position a text names among the choices, or -1.
    int ChoiceOf(const QString& text) const;
    void OnBuddyEdited();
    void OnBuddyFinished();

    QToolButton* m_up;
    QToolButton* m_down;
    QLineEdit* m_buddy = nullptr;
    QStringList m_choices;
    bool m_numbered = false;
    int m_low = 0;
    int m_high = 100;
    int m_position = 0;
    bool m_wrap = false;
};
