// The eclipse search's progress (modeless, centred on its parent): a bar over the years searched
// (783) and the number of eclipses found (638). It repaints while the search runs but takes no
// input, so nothing can close the chart under the search.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class CEclipseSearchProgressDlg : public QDialog {
    Q_OBJECT
public:
    CEclipseSearchProgressDlg(int steps, QWidget* parent);
    void Update(int position, int found);
    QProgressBar* Bar() const { return m_Bar; }
    QLabel* Found() const { return m_Found; }

private:
    QProgressBar* m_Bar;
    QLabel* m_Found;
};
