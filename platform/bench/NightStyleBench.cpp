// The red scheme's cost on a repaint: a toolbar of pictured buttons and a menu of pictured items,
// and a dialog of controls that show marks and arrows (radio buttons, check boxes, spin boxes,
// drop-down lists), drawn whole as the window system asks after a scheme change or an expose, in
// the day palette and in the night one (where every element and picture is turned to reds, and
// every mark and arrow drawn in full).
#include "NightPalette.h"
#include "NightStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>

#include <benchmark/benchmark.h>

namespace {

QApplication& Application() {
    static int argc = 1;
    static char name[] = "night_style_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

// Twenty-four pictures of the style's own, as a toolbar and a menu carry them.
void AddPictures(QWidget& widget, QStyle* style) {
    for (int i = 0; i < 24; ++i) {
        const auto picture = static_cast<QStyle::StandardPixmap>(QStyle::SP_TitleBarMenuButton + i % 40);
        auto* action = new QAction(style->standardIcon(picture), QStringLiteral("Item %1").arg(i), &widget);
        action->setEnabled(i % 5 != 0);
        widget.addAction(action);
    }
}

void BM_RepaintToolbarAndMenu(benchmark::State& state) {
    QApplication& application = Application();
    InstallNightStyle();
    const QPalette day = QApplication::palette();
    if (state.range(0)) application.setPalette(NightPalette());
    QToolBar toolbar;
    AddPictures(toolbar, toolbar.style());
    toolbar.resize(toolbar.sizeHint());
    QMenu menu;
    AddPictures(menu, menu.style());
    menu.resize(menu.sizeHint());
    for (auto _ : state) {
        benchmark::DoNotOptimize(toolbar.grab());
        benchmark::DoNotOptimize(menu.grab());
    }
    application.setPalette(day);
}
BENCHMARK(BM_RepaintToolbarAndMenu)->Arg(0)->Arg(1)->ArgNames({"night"})->Unit(benchmark::kMillisecond);

// A dialog like the pass prediction's: six radio buttons, six check boxes, four spin boxes and four
// drop-down lists, one of each greyed.
void BM_RepaintDialogOfMarks(benchmark::State& state) {
    QApplication& application = Application();
    InstallNightStyle();
    const QPalette day = QApplication::palette();
    if (state.range(0)) application.setPalette(NightPalette());
    QDialog dialog;
    auto* layout = new QGridLayout(&dialog);
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(QStringLiteral("Range %1").arg(i), &dialog);
        radio->setChecked(i == 1);
        radio->setEnabled(i != 5);
        layout->addWidget(radio, i, 0);
        auto* check = new QCheckBox(QStringLiteral("Option %1").arg(i), &dialog);
        check->setChecked(i % 2 == 0);
        check->setEnabled(i != 5);
        layout->addWidget(check, i, 1);
    }
    for (int i = 0; i < 4; ++i) {
        auto* spin = new QSpinBox(&dialog);
        spin->setEnabled(i != 3);
        layout->addWidget(spin, i, 2);
        auto* combo = new QComboBox(&dialog);
        combo->addItem(QStringLiteral("Hours"));
        combo->setEnabled(i != 3);
        layout->addWidget(combo, i, 3);
    }
    dialog.resize(dialog.sizeHint());
    for (auto _ : state)
        benchmark::DoNotOptimize(dialog.grab());
    application.setPalette(day);
}
BENCHMARK(BM_RepaintDialogOfMarks)->Arg(0)->Arg(1)->ArgNames({"night"})->Unit(benchmark::kMillisecond);

}  // namespace
