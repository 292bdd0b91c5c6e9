// A world map's view: the window the map of the Earth is painted in. So far it paints the map's
// background in the program's colour scheme; geography, eclipse paths and annotations belong to
// the world-map subsystem. It takes the program's initial view, and the map settings file while
// the program has one open.
#pragma once

#include "CommandTarget.h"

#include <QWidget>

class CProgramHost;
class CWorldDoc;
class QPainter;
class QPrinter;

class CWorldView : public QWidget, public CCommandTarget {
    Q_OBJECT
public:
    CWorldView(CProgramHost& program, CWorldDoc& doc, QWidget* parent = nullptr);

    void OnInitialUpdate();
    void DrawMap(QPainter& painter, const QRect& rect, int colourMode) const;
    bool PrintMap(QPrinter& printer);
    int InitialViewMode() const { return m_InitialMode; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CProgramHost& m_Program;
    CWorldDoc& m_Doc;
    int m_InitialMode = 0;
    double m_InitialJD = 0;
};
