// A sky chart's view: the window the chart is painted in. This is the shell the chart is built
// on: it takes the application's initial view, paints the sky background in the colour mode of
// the application's scheme, follows the frame's clock, and prints.
#pragma once

#include "CommandTarget.h"

#include <QWidget>

class CCorvexApp;
class CMapDoc;
class QPainter;
class QPrinter;

class CMapView : public QWidget, public CCommandTarget {
    Q_OBJECT
public:
    CMapView(CCorvexApp& app, CMapDoc& doc, QWidget* parent = nullptr);

    // Takes the initial view; while the application has a map settings file open, the file is the
    // chart's, and is closed when read.
    void OnInitialUpdate();
    // The one paint function of the chart: the window, printing and pictures all use it.
    void DrawMap(QPainter& painter, const QRect& rect, int colourMode) const;
    bool PrintChart(QPrinter& printer);

    CMapDoc& GetDocument() const { return m_Doc; }
    int InitialViewMode() const { return m_InitialMode; }
    int ClockTicks() const { return m_ClockTicks; }

public slots:
    void OnClockTick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CCorvexApp& m_App;
    CMapDoc& m_Doc;
    int m_InitialMode = 0;
    double m_Initial[3] = {};
    int m_ClockTicks = 0;
};
