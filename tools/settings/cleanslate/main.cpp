// Cleanslate: puts one version's settings back to the program's defaults.
#include "CleanslateDlg.h"
#include "ToolApp.h"

class CCleanslateApp : public CToolApp {
public:
    CCleanslateApp() : CToolApp(QStringLiteral("Cleanslate")) {}

protected:
    std::unique_ptr<QDialog> CreateMainDialog() override { return std::make_unique<CCleanslateDlg>(); }
};

int main(int argc, char** argv) {
    CCleanslateApp app;
    return app.Run(argc, argv);
}
