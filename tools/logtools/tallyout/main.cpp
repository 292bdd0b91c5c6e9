// Tallyout: exports the observing log to a CSV file.
#include "TallyoutDlg.h"
#include "ToolApp.h"

class CTallyoutApp : public CToolApp {
public:
    CTallyoutApp() : CToolApp(QStringLiteral("Tallyout")) {}

protected:
    std::unique_ptr<QDialog> CreateMainDialog() override { return std::make_unique<CTallyoutDlg>(); }
};

int main(int argc, char** argv) {
    CTallyoutApp app;
    return app.Run(argc, argv);
}
