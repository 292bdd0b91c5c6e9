// Prefcarry: copies the settings of an older version into version 10.
#include "PrefcarryDlg.h"
#include "ToolApp.h"

class CPrefcarryApp : public CToolApp {
public:
    CPrefcarryApp() : CToolApp(QStringLiteral("Prefcarry")) {}

protected:
    std::unique_ptr<QDialog> CreateMainDialog() override { return std::make_unique<CPrefcarryDlg>(); }
};

int main(int argc, char** argv) {
    CPrefcarryApp app;
    return app.Run(argc, argv);
}
