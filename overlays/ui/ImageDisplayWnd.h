// The picture window: one picture file in a window of its own, placed where the last one was
// (profile "ImageDisplay" PosX/PosY). It deletes itself when closed. Zoom, saving and the other
// picture tools belong to the picture subsystem.
#pragma once

#include <QWidget>

#include <string>

class QLabel;

class CImageDisplayWnd : public QWidget {
    Q_OBJECT
public:
    CImageDisplayWnd();

    // Loads the picture and shows the window; on an unreadable file reports it, deletes the
    // window and returns false.
    bool Open(QWidget* owner, const std::string& path, const std::string& caption);

private:
    QLabel* m_Picture = nullptr;
};
