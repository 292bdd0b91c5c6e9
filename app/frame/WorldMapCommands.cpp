/*
 * Connects the world map view's print, preview, picture, title and copy commands to the program's
 * dialogs. PrepareWorldMapWindow registers the handlers on a new frame's view and leaves a
 * callback for the end of the first update, which prints the map and closes the program when the
 * run was started for printing. Print and preview both go through PrepareWorldMapPrinting, which
 * must run before PrintMap, since it is what puts the user's choices into the view.
 */
#include "WorldMapCommands.h"

#include "ChartDialogCommands.h"
#include "ChartPrinter.h"
#include "ChartProgram.h"
#include "Codec.h"
#include "CommandIds.h"
#include "PrintOptionsDlg.h"
#include "WindowTitleDlg.h"
#include "WorldChildFrame.h"
#include "WorldDoc.h"
#include "WorldEclipseCommands.h"
#include "WorldView.h"

#include <QApplication>
#include <QClipboard>
#include <QMetaObject>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabWidget>

namespace {
// Multi-line texts are kept with "\n" between lines; the edits show the same.
QString HeadingForEdit(const std::string& text) {
    return FromCp1252(text);
}
}  // namespace

// The sheet works on copies, so cancelling it leaves the view as it was. Once it is accepted the
// view takes the settings, before the printer dialog opens: cancelling that dialog returns false
// but keeps them.
bool PrepareWorldMapPrinting(CWorldView& view, CChartProgram& app, QPrinter& printer, bool preview) {
    CPrintOptionsSheet sheet(view.window());
    CPrintGeneralDlg& general = *sheet.General;
    general.Title = HeadingForEdit(view.printHeading);
    general.PrintTitle = view.PrintTitle;
    general.PrintMono = view.PrintMono;
    // The map has no key and no status lines, and no notes.
    general.PrintKey = general.PrintStatus = 0;
    general.EnableKey = general.EnableStatus = false;
    sheet.Notes->Enabled = false;
    CPrintLayoutDlg& layout = *sheet.Layout;
    layout.Unit = CPrintLayoutDlg::LocaleUnit();
    layout.TopMargin = view.PrintTopMargin;
    layout.BottomMargin = view.PrintBottomMargin;
    layout.LeftMargin = view.PrintLeftMargin;
    layout.RightMargin = view.PrintRightMargin;
    layout.Scale = view.PrintScale;
    layout.EnableScale = true;
    // The sheet gets the size of the whole paper, margins included, in thousandths of an inch and
    // cut to whole numbers: paper of 8.5 by 11 inches gives 8500 and 11000.
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Inch);
    layout.PaperWidth = static_cast<int>(paper.width() * 1000.0);
    layout.PaperHeight = static_cast<int>(paper.height() * 1000.0);
    if (sheet.exec() != QDialog::Accepted) return false;
    // A heading the user did not change keeps its bytes.
    if (general.Title != HeadingForEdit(view.printHeading)) view.printHeading = ToCp1252(general.Title);
    view.PrintTitle = general.PrintTitle;
    view.PrintMono = general.PrintMono;
    view.PrintTopMargin = layout.TopMargin;
    view.PrintBottomMargin = layout.BottomMargin;
    view.PrintLeftMargin = layout.LeftMargin;
    view.PrintRightMargin = layout.RightMargin;
    view.PrintScale = static_cast<int16_t>(layout.Scale);
    if (preview) return true;
    return RunPrintDialog(printer, view.window());
}

void RegisterWorldMapCommands(CWorldView& view, CChartProgram& app) {
    // The handlers stay in the view after this function returns and hold plain pointers, so the
    // program object has to outlive the view.
    CWorldView* map = &view;
    CChartProgram* application = &app;
    view.OnCommand(cmd::MFilePrint, [map, application](int) {
        QPrinter& printer = application->Printer();
        if (PrepareWorldMapPrinting(*map, *application, printer, false)) map->PrintMap(printer);
    });
    view.OnCommand(cmd::MFilePrintPreview, [map, application](int) {
        QPrinter& printer = application->Printer();
        if (!PrepareWorldMapPrinting(*map, *application, printer, true)) return;
        QPrintPreviewDialog preview(&printer, map->window());
        // The preview asks for its pages again when its settings change, so the map is drawn anew
        // on the printer it hands over. With the map as context, the connection ends if the view
        // is destroyed.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, map,
                         [map](QPrinter* p) { map->PrintMap(*p); });
        preview.exec();
    });
    view.OnCommand(cmd::MFileSaveAsPicture, [map, application](int) {
        SaveWindowAsPicture(*map, *application,
                            [map](int format, const std::string& path, int width, int height, int flags) {
                                return map->SavePicture(format, path, width, height, flags);
                            });
    });
    view.OnCommand(cmd::MWindowTitle, [map](int) {
        CWorldDoc& doc = map->GetDocument();
        CWindowTitleDlg dialog(map->window());
        dialog.SetTitle(doc.GetTitle());
        if (dialog.exec() == QDialog::Accepted) doc.SetTitle(dialog.Title());
    });
    view.OnCommand(cmd::MViewCopy, [map](int) {
        if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setImage(map->ClientPicture());
    });
    RegisterWorldEclipseCommands(view);
    for (int id : {cmd::MFilePrint, cmd::MFilePrintPreview, cmd::MFileSaveAsPicture, cmd::MWindowTitle,
                   cmd::MViewCopy})
        view.OnUpdate(id, [application](CCmdUI& ui) { application->UpdateMenuText(ui); });
}

void PrepareWorldMapWindow(CWorldChildFrame& frame, CChartProgram& app) {
    RegisterWorldMapCommands(frame.View(), app);
    CChartProgram* application = &app;
    frame.InitialUpdateDone = [application](CWorldChildFrame& child) {
        if (!application->PrintOnOpen) return;
        // The command line asked for this map on paper: print it, then close the program.
        child.PrintDocument(application->Printer());
        // The close is queued, so it runs from the event loop after this callback has returned,
        // not while the child window is still finishing its first update.
        if (QWidget* main = application->MainWindow())
            QMetaObject::invokeMethod(
                main, [main] { main->close(); }, Qt::QueuedConnection);
    };
}
