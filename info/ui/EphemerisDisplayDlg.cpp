#include "EphemerisDisplayDlg.h"

#include "EphemerisFormat.h"
#include "EphemerisOptionsDlg.h"
#include "EphemerisTable.h"

#include <QApplication>
#include <QPointer>

CEphemerisDisplayDlg::CEphemerisDisplayDlg(const CEphemerisTable& table, QWidget* parent)
    : CHtmlReportDlg("EphDisplay", parent, "EPH"), m_Table(table) {
    setObjectName(QStringLiteral("EphemerisDisplayDlg"));
    AddReportButtons(LowerLeft);
    AddButton(IDC_REPORT_OK, tr("OK"), LowerRight);
    SetTitle(table.Title);
    BuildPage();
}

void CEphemerisDisplayDlg::WriteBody(CHtmlPage& page) {
    WriteEphemerisTable(page, m_Table.Columns, m_Table.Cells, m_Table.ObjectKind, m_Table.ObjectIndex);
}

void InstallEphemerisWindows(CEphemerisTable& table, QWidget* parent) {
    QPointer<QWidget> owner(parent);
    table.OptionsWindow = [owner](CEphemerisTable& t) {
        CEphemerisOptionsDlg dialog(t, owner ? owner->window() : nullptr);
        return dialog.exec() == QDialog::Accepted;
    };
    table.WaitCursor = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    table.DisplayWindow = [owner](CEphemerisTable& t) {
        CEphemerisDisplayDlg dialog(t, owner ? owner->window() : nullptr);
        dialog.DoModal();
    };
}
