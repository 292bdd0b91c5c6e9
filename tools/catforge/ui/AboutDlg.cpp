/*
 * Passes Catforge's title, version text and description to the base about box.
 */
#include "AboutDlg.h"

CAboutDlg::CAboutDlg(QWidget* parent)
    : CToolAboutDlg(tr("About Catforge"), QStringLiteral("Catforge Version %1").arg(QLatin1String(kVersion)),
                    tr("Compiles fixed-column text catalogs into Corvex data catalog files."), parent) {}
