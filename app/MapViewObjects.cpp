// What the subsystems' lists and commands ask of the chart view about named objects: finding and
// showing them, the star information window, and the object list handed to the target list.
#include "InfoStarDlg.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MessageBox.h"
#include "ProgramStrings.h"
#include "StarInfo.h"
#include "StringTable.h"

bool CMapView::FindAndShowObject(const std::string& name, int showInfo, int type, int reportMissing) {
    // The object search (deep sky, user data catalogs, quick catalog) is not built yet: no source
    // knows a name.
    if (reportMissing) ShowMessage(LoadResString(IDS_OBJECT_NOT_FOUND), MsgIcon::Information);
    return false;
}

bool CMapView::ShowStarInformation(int starObjectId) {
    CMapDoc& doc = m_Doc;
    CInfoStarDlg dialog;
    if (!FillStarInfoFromHit(m_StarLayer, doc.m_StarCatalog, doc.m_Observer, &doc.m_SolarSystem, starObjectId,
                             dialog.Info))
        return false;
    dialog.Observer = &doc.m_Observer;
    dialog.exec();
    return true;
}

void CMapView::ShowTargetListDlg() {
    // The target-list window is not built yet: the object list waits for it.
}
