// An up-down control: two small arrow buttons that step an integer position within a range,
// either stopping at the ends or wrapping round. With an integer buddy edit it reads the edit's
// number before a step and writes the new position back into it; the user may still type any
// text into the edit, which the dialog checks on OK.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class CUpDown : public QWidget {
    Q_OBJECT
public:
    explicit CUpDown(QWidget* parent = nullptr);

    void SetRange(int low, int high);
    void SetWrap(bool wrap) { m_wrap = wrap; }
    // The edit whose integer text this control steps; null for a control whose position the
    // dialog shows as a text of its own.
    void SetBuddy(QLineEdit* buddy) { m_buddy = buddy; }
    int Position() const { return m_position; }
    // Sets the position (brought into the range) without a notice.
    void SetPosition(int position);
    int Low() const { return m_low; }
    int High() const { return m_high; }

    // One step up (+1) or down (-1), as a click on an arrow.
    void Step(int delta);

signals:
    // The position moved by a click on an arrow.
    void positionChanged(int position);

private:
    int Clamp(int position) const;

    QToolButton* m_up;
    QToolButton* m_down;
    QLineEdit* m_buddy = nullptr;
    int m_low = 0;
    int m_high = 100;
    int m_position = 0;
    bool m_wrap = false;
};
