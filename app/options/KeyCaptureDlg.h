// The dialog that waits for one key combination: the first key pressed that is not Shift, Ctrl,
// Alt or Esc is taken with the modifiers held at that moment, and the dialog closes with OK. Esc
// cancels. Every key reaches it, Tab, Enter and Alt+letter included, since none is meant for a
// control of the dialog.
#pragma once

#include <QDialog>

// Dialog 335.
class CKeyCaptureDlg : public QDialog {
    Q_OBJECT
public:
    explicit CKeyCaptureDlg(QWidget* parent = nullptr);

    bool Captured() const { return m_Captured; }
    int Key() const { return m_Key; }  // Windows virtual-key code
    bool Ctrl() const { return m_Ctrl; }
    bool Alt() const { return m_Alt; }
    bool Shift() const { return m_Shift; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_Captured = false;
    int m_Key = 0;
    bool m_Ctrl = false, m_Alt = false, m_Shift = false;
};
