/*
 * Connects three menu commands of a chart to their dialogs and carries out the saving of a map
 * window as a picture. Registration ties handlers to the chart, and each handler makes its dialog
 * afresh when its command runs. Saving passes through two dialogs, first format and size, then
 * file name, and cancelling either one ends it before anything is drawn.
 */
#include "ChartDialogCommands.h"

#include "ChartHost.h"
#include "ChartProgram.h"
#include "CommandIds.h"
#include "Format.h"
#include "MapDoc.h"
#include "MapInfoDlg.h"
#include "MessageBox.h"
#include "PictureFormats.h"
#include "Profile.h"
#include "SaveFileDialog.h"
#include "SavePictureDlg.h"
#include "TargetListPromptsQt.h"
#include "WindowTitleDlg.h"

#include <QFileInfo>
#include <QScreen>

void RegisterChartDialogCommands(CChartHost& chart, const ChartDialogParts& parts) {
    // The handlers keep plain pointers to the chart, document, view and program, so these must
    // live as long as the commands can run. The renderer is copied, so the parts structure itself
    // need not outlive this call.
    CChartHost* host = &chart;
    CMapDoc* doc = &parts.doc;
    AddChartCommand(chart, cmd::MWindowTitle, [host, doc](int) {
        CWindowTitleDlg dialog(host->DialogParent());
        dialog.SetTitle(doc->GetTitle());
        if (dialog.exec() == QDialog::Accepted) doc->SetTitle(dialog.Title());
    });
    AddChartCommand(chart, cmd::MHelpMapStatus, [host](int) {
        CMapInfoDlg dialog(host->DialogParent());
        dialog.Fill(host->Observer());
        dialog.exec();
    });
    AddChartCommand(chart, cmd::MFileSaveAsPicture,
                    [view = &parts.view, program = &parts.program, render = parts.render](int) {
                        SaveWindowAsPicture(*view, *program, render);
                    });
}

void SaveWindowAsPicture(QWidget& view, CChartProgram& program, const PictureRenderer& render) {
    CSavePictureDlg picture(program.MainWindow());
    if (picture.exec() != QDialog::Accepted) return;

    std::string extension, filter;
    BuildPictureFormatFilter(picture.Format, extension, filter);
    // A name without a dot gets the format's extension before the dialog asks about replacing a
    // file.
    CSaveFileDialog files(program.MainWindow(), QObject::tr("Save as Picture"),
                          FileDialogStart(GetProfileString("Paths", "ImageFile")), QtNameFilters(filter),
                          QString::fromStdString(extension));
    files.setObjectName("SavePictureFileDlg");
    const QString path = files.Choose();
    if (path.isEmpty()) return;
    // The folder is remembered before the picture is drawn, so the next save starts there even
    // when this one fails.
    WriteProfileString("Paths", "ImageFile", QFileInfo(path).absolutePath().toStdString() + "/");

    // The window's own size stands unless another method was chosen, and also when the screen size
    // was asked for but the view has no screen.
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
    // Only JPEG takes the quality setting; the other formats get no flags.
    const int flags = picture.Format == kPictureFormatJpeg ? program.QualityJPEG : 0;
    if (render(picture.Format, file, width, height, flags))
        ShowMessage(StrFormat("The map has been saved to the picture file\n%s", file.c_str()),
                    MsgIcon::Information);
}
