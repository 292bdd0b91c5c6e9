// A world map's view: the window the map of the Earth is painted in. So far it paints the map's
// background in the application's colour scheme; geography, eclipse paths and annotations belong
// to the world-map subsystem. It takes the application's initial view, and the map settings file
// while the application has one open.
#pragma once

#include "CommandTarget.h"

#include <QWidget>

class CCorvexApp;
class CWorldDoc;
class QPainter;
class QPrinter;

class CWorldView : public QWidget, public CCommandTarget {
    Q_OBJECT
public:
    CWorldView(CCorvexApp& app, CWorldDoc& doc, QWidget* parent = nullptr);

    void OnInitialUpdate();
    void DrawMap(QPainter& painter, const QRect& rect, int colourMode) const;
    bool PrintMap(QPrinter& printer);
    int InitialViewMode() const { return m_InitialMode; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CCorvexApp& m_App;
    CWorldDoc& m_Doc;
    int m_InitialMode = 0;
    double m_InitialJD = 0;
};
