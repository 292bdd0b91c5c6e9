#include "ChartDialogCommands.h"

#include "CommandIds.h"
#include "CorvexApp.h"
#include "Format.h"
#include "MainFrame.h"
#include "MapDoc.h"
#include "MapInfoDlg.h"
#include "MapView.h"
#include "MessageBox.h"
#include "PictureFormats.h"
#include "Profile.h"
#include "SavePictureDlg.h"
#include "TargetListPromptsQt.h"
#include "WindowTitleDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>

void RegisterChartDialogCommands(CMapView& view, CCorvexApp& app) {
    CMapView* chart = &view;
    CCorvexApp* application = &app;
    view.OnCommand(cmd::MWindowTitle, [chart](int) {
        CMapDoc& doc = chart->GetDocument();
        CWindowTitleDlg dialog(chart->window());
        dialog.SetTitle(doc.GetTitle());
        if (dialog.exec() == QDialog::Accepted) doc.SetTitle(dialog.Title());
    });
    view.OnCommand(cmd::MHelpMapStatus, [chart](int) {
        CMapInfoDlg dialog(chart->window());
        dialog.Fill(chart->GetDocument().m_Observer);
        dialog.exec();
    });
    view.OnCommand(cmd::MFileSaveAsPicture,
                   [chart, application](int) { SaveChartAsPicture(*chart, *application); });
    for (int id : {cmd::MWindowTitle, cmd::MHelpMapStatus, cmd::MFileSaveAsPicture})
        view.OnUpdate(id, [application](CCmdUI& ui) {
            if (CMainFrame* frame = application->MainFrame()) frame->Shortcuts.UpdateMenuText(ui);
        });
}

void SaveChartAsPicture(CMapView& view, CCorvexApp& app) {
    SaveWindowAsPicture(view, app, [&view](int format, const std::string& path, int width, int height, int) {
        return view.RenderToBitmap(format, path, width, height);
    });
}

void SaveWindowAsPicture(QWidget& view, CCorvexApp& app, const PictureRenderer& render) {
    CSavePictureDlg picture(app.MainFrame());
    if (picture.exec() != QDialog::Accepted) return;

    std::string extension, filter;
    BuildPictureFormatFilter(picture.Format, extension, filter);
    QFileDialog files(app.MainFrame(), QObject::tr("Save as Picture"),
                      QString::fromStdString(GetProfileString("Paths", "ImageFile")), QtNameFilters(filter));
    files.setObjectName("SavePictureFileDlg");
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setFileMode(QFileDialog::AnyFile);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
    QString path = files.selectedFiles().first();
    if (!QFileInfo(path).fileName().contains('.') && !extension.empty())
        path += '.' + QString::fromStdString(extension);
    WriteProfileString("Paths", "ImageFile", QFileInfo(path).absolutePath().toStdString() + "/");

    int width = view.width(), height = view.height();
    if (picture.SizeMethod == CSavePictureDlg::kScreenSize) {
        if (const QScreen* screen = view.screen()) {
            width = screen->geometry().width();
            height = screen->geometry().height();
        }
    } else if (picture.SizeMethod == CSavePictureDlg::kGivenSize) {
        width = picture.Width;
        height = picture.Height;
    }
    const std::string file = path.toStdString();
    const int flags = picture.Format == kPictureFormatJpeg ? app.QualityJPEG : 0;
    if (render(picture.Format, file, width, height, flags))
        ShowMessage(StrFormat("The map has been saved to the picture file\n%s", file.c_str()),
                    MsgIcon::Information);
}
