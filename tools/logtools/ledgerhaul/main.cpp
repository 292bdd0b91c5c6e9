// Ledgerhaul: imports the observing log of an older version.
#include "LedgerhaulDlg.h"
#include "ToolApp.h"

class CLedgerhaulApp : public CToolApp {
public:
    CLedgerhaulApp() : CToolApp(QStringLiteral("Ledgerhaul")) {}

protected:
    std::unique_ptr<QDialog> CreateMainDialog() override { return std::make_unique<CLedgerhaulDlg>(); }
};

int main(int argc, char** argv) {
    CLedgerhaulApp app;
    return app.Run(argc, argv);
}
