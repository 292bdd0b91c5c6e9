// The choice the search box offers when what was typed is the start of the common names of several
// deep-sky objects ("eta Car": "eta Car Cluster", "eta Car Nebula"): a list of those names, each
// with the designation it stands for, the first selected. Go to (default) or Information (324); a
// double click is Go to. After OK, Designation names the object picked (empty when none).
#pragma once

#include "DeepSkyCatalog.h"

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

class CCommonNameChoiceDlg : public QDialog {
    Q_OBJECT
public:
    // text: what was typed (Windows-1252); choices: one common name per object.
    CCommonNameChoiceDlg(QWidget* parent, const std::string& text, std::vector<CommonNameMatch> choices);
    void accept() override;

    std::string Designation;
    int ShowInformation = 0;

    QListWidget* List() const { return m_List; }

private:
    void Close(int information);
    QListWidget* m_List = nullptr;
    std::vector<CommonNameMatch> m_Choices;
};
