// Shows ShowMessage's requests as Qt message boxes (modal, parented to the active window).
#pragma once

void InstallQtMessageBoxes();
