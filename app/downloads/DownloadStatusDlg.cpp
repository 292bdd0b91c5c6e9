/*
 * Builds a window around one label, which is also the only store of the current text; Create
 * sizes, places and shows it, and later texts replace the label's content.
 */
#include "DownloadStatusDlg.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

CDownloadStatusDlg::CDownloadStatusDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("DownloadStatusDlg");
    setWindowTitle(tr("Download Status"));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    m_Text = new QLabel(this);
    m_Text->setObjectName("static939");
    m_Text->setAlignment(Qt::AlignCenter);
    // Keeps a short or empty first text from making the window too narrow for later ones.
    m_Text->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
    layout->addWidget(m_Text);
}

void CDownloadStatusDlg::Create() {
    // Must come before the move, which centres by the size set here.
    adjustSize();
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // An area of 1000x800 at the origin and a 300x100 window give (499,399) - (149,49) =
    // (350,350).
    if (area.isValid()) move(area.center() - rect().center());
    show();
    raise();
    repaint();
}

void CDownloadStatusDlg::SetStatusText(const std::string& text) {
    m_Text->setText(QString::fromStdString(text));
    // The transfer holds the UI thread: paint now rather than when the event loop next runs.
    m_Text->repaint();
}

QString CDownloadStatusDlg::StatusText() const {
    return m_Text->text();
}
