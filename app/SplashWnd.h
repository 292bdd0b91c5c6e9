// The splash window shown over the main window while the program starts; the main frame closes it
// when its 3-second timer fires.
#pragma once

#include <QFrame>

class CSplashWnd : public QFrame {
    Q_OBJECT
public:
    explicit CSplashWnd(QWidget* parent);
};
