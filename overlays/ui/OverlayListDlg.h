// The overlays list dialog: the overlay files of the program with their titles and levels. It
// works on its own copy of the list, which the main frame takes back after OK. Adding, editing and
// removing files belong to the overlay subsystem; the dialog lists them.
#pragma once

#include "ExternalFileList.h"

#include <QDialog>

#include <vector>

class QTreeWidget;

class COverlayListDlg : public QDialog {
    Q_OBJECT
public:
    explicit COverlayListDlg(QWidget* parent = nullptr);

    std::vector<ExternalFileEntry> OverlayList;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* m_List = nullptr;
};
