// The observer's dialogs. Until the location and time dialogs are built, both report Cancel and
// leave the observer unchanged.
#include "ObserverDoc.h"

int CObserverDoc::LocationDlg(QWidget*) {
    return 0;
}

int CObserverDoc::TimeDlg(QWidget*) {
    return 0;
}
