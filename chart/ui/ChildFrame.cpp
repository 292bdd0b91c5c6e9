#include "ChildFrame.h"

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {}

CChildFrame::~CChildFrame() = default;
