/*
 * Shows how far a search has come; the search itself calls Update() with its position and the
 * count of finds, and Update() lets the window repaint.
 */
#include "EclipseSearchProgressDlg.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>

CEclipseSearchProgressDlg::CEclipseSearchProgressDlg(int steps, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Searching for Eclipses"));
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    m_Bar = new QProgressBar(this);
    m_Bar->setObjectName("progress783");
    // The bar starts at 1 and its maximum is held to at least 1, so zero steps still give a valid
    // range.
    m_Bar->setRange(1, steps > 1 ? steps : 1);
    m_Bar->setValue(1);
    m_Found = new QLabel(QStringLiteral("0"), this);
    m_Found->setObjectName("static638");
    auto* layout = new QFormLayout(this);
    layout->addRow(m_Bar);
    layout->addRow(tr("Eclipses found:"), m_Found);
    setModal(false);
}

void CEclipseSearchProgressDlg::Update(int position, int found) {
    m_Bar->setValue(position);
    m_Found->setText(QString::number(found));
    // User input stays queued, but timers and posted events can run inside this call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
