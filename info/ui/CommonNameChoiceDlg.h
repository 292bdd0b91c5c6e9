// The choice the search box offers when what was typed is the start of the common names of several
// deep-sky objects ("eta Car": "eta Car Cluster", "eta Car Nebula"), or the name of several
// ("Double Cluster": NGC 869, NGC 884; the stars' "Markab": alpha Pegasi and HIP 37229): a list of
// those names, each with the designation it stands for, the first selected. Go to (default) or
// Information (324); a double click is Go to. After OK, Designation names the object picked and
// Name its common name (both empty when none). A box where an object's name is typed offers the
// same choice to pick a name: OK and Cancel only.
#pragma once

#include "DeepSkyCatalog.h"

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

class CCommonNameChoiceDlg : public QDialog {
    Q_OBJECT
public:
    enum Purpose { kGoTo, kPickName };
    // text: what was typed (Windows-1252); choices: one common name per object.
    CCommonNameChoiceDlg(QWidget* parent, const std::string& text, std::vector<CommonNameMatch> choices,
                         Purpose purpose = kGoTo);
    void accept() override;

    std::string Designation;
    std::string Name;
    int ShowInformation = 0;

    QListWidget* List() const { return m_List; }

private:
    void Close(int information);
    QListWidget* m_List = nullptr;
    std::vector<CommonNameMatch> m_Choices;
};
