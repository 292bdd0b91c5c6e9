// Scriblift: imports the object notes of an older version.
#include "ScribliftDlg.h"
#include "ToolApp.h"

class CScribliftApp : public CToolApp {
public:
    CScribliftApp() : CToolApp(QStringLiteral("Scriblift")) {}

protected:
    std::unique_ptr<QDialog> CreateMainDialog() override { return std::make_unique<CScribliftDlg>(); }
};

int main(int argc, char** argv) {
    CScribliftApp app;
    return app.Run(argc, argv);
}
