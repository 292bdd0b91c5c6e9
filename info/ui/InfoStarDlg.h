// The information window of a star. Its page belongs to the information windows; until they are
// built the window is never opened (its record is never filled).
#pragma once

#include "StarInfo.h"

#include <QDialog>

class CObserverDoc;

class CInfoStarDlg : public QDialog {
public:
    explicit CInfoStarDlg(QWidget* parent = nullptr) : QDialog(parent) {}

    StarInfo Info;
    CObserverDoc* Observer = nullptr;
};
