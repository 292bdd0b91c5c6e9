// The three colour schemes (normal, black and white, red) and the palette the red night scheme
// gives the program's windows.
#include "CorvexApp.h"

#include "MainFrame.h"
#include "NightStyle.h"
#include "Profile.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Grey (disabled) text is written a little brighter than the dimmest red that reads
// (kDimmestReadableRed): the smoothing of the glyphs' edges draws a thin slanted stroke (the
// strokes of "<<" and ">>", which have no upright stems) at about 95 % of its colour, and even
// such a stroke is to reach that red. RGB(176, 0, 0) reads at 2.85:1 on the black faces.
constexpr QRgb kGreyedTextRed = 0xffb00000;

}  // namespace

QPalette CCorvexApp::RedPalette(const QPalette& base) {
    const QColor black(0, 0, 0), red(255, 0, 0), darkRed(128, 0, 0);
    QPalette p = base;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, black);    // menus, dialogs, button faces
        p.setColor(group, QPalette::WindowText, red);  // menu text
        p.setColor(group, QPalette::Base, darkRed);    // window backgrounds
        p.setColor(group, QPalette::AlternateBase, darkRed);
        p.setColor(group, QPalette::Text, red);        // window text
        p.setColor(group, QPalette::Button, black);    // button face
        p.setColor(group, QPalette::ButtonText, red);  // button text
        p.setColor(group, QPalette::Light, red);       // button highlight
        p.setColor(group, QPalette::Midlight, red);    // 3-D light
        p.setColor(group, QPalette::Dark, red);        // button shadow
        p.setColor(group, QPalette::Mid, red);
        p.setColor(group, QPalette::Shadow, black);           // 3-D dark shadow
        p.setColor(group, QPalette::Highlight, red);          // highlight
        p.setColor(group, QPalette::HighlightedText, black);  // highlight text
        p.setColor(group, QPalette::ToolTipBase, black);      // tooltip background
        p.setColor(group, QPalette::ToolTipText, red);        // tooltip text
        p.setColor(group, QPalette::BrightText, red);
        // A field's hint stands on the dark red of the field: only full red reads there.
        p.setColor(group, QPalette::PlaceholderText, red);
        p.setColor(group, QPalette::Link, red);
        p.setColor(group, QPalette::LinkVisited, red);
    }
    // Grey (disabled) text: a dimmer red that still reads. Black text on the black faces would
    // leave a disabled button a blank box. A disabled field stands on the face colour, as a
    // disabled edit field does, so that its dim text is not lost in the field's dark red.
    const QColor dim = QColor::fromRgb(kGreyedTextRed);
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        p.setColor(QPalette::Disabled, role, dim);
    p.setColor(QPalette::Disabled, QPalette::Base, black);
    p.setColor(QPalette::Disabled, QPalette::AlternateBase, black);
    return p;
}

void CCorvexApp::ApplySystemPalette(const QPalette& palette) {
    // Menus, greyed rows of lists and the toolkit's pictures take colours of the style's own:
    // the night style keeps them red on black while the palette is the night palette, and draws
    // as the platform's style otherwise.
    if (IsNightPalette(palette)) InstallNightStyle();
    QApplication::setPalette(palette);
    ApplyWorkspaceColour();
    if (m_MainFrame && m_MainFrame->MdiArea()) {
        // The program's picture follows the palette, but two copies of it are drawn once and
        // kept: the one a maximised chart shows at the left of the menu bar (each window keeps
        // its own, drawn again when told that its picture changed) and the one the window system
        // shows for the main window.
        for (QMdiSubWindow* window : m_MainFrame->MdiArea()->subWindowList()) {
            QEvent changed(QEvent::WindowIconChange);
            QCoreApplication::sendEvent(window, &changed);
        }
        m_MainFrame->setWindowIcon(m_MainFrame->windowIcon());
    }
}

void CCorvexApp::ApplyWorkspaceColour() {
    if (!m_MainFrame || !m_MainFrame->MdiArea()) return;
    // The application workspace behind the windows: black in the red scheme. The workspace takes
    // the palette's dark colour when it is made, and that is full red in the red scheme.
    const bool red = ColourScheme == kColourModeRed;
    m_MainFrame->MdiArea()->setBackground(red ? QBrush(Qt::black)
                                              : QApplication::palette().brush(QPalette::Dark));
}

void CCorvexApp::ApplyColourSchemeOfSettings() {
    if (!m_SysColoursSaved) {
        m_SavedSysColours = QApplication::palette();
        m_SysColoursSaved = true;
    }
    if (ColourScheme == kColourModeRed ||
        GetProfileInt("Preferences", "ColourSetting", kColourModeNormal) != kColourModeRed)
        return;
    ColourScheme = kColourModeRed;
    ApplySystemPalette(RedPalette(m_SavedSysColours));
}

void CCorvexApp::SetRedScheme() {
    if (ColourScheme == kColourModeRed) return;
    ColourScheme = kColourModeRed;
    ApplySystemPalette(RedPalette(m_SavedSysColours));
    WriteProfileInt("Preferences", "ColourSetting", kColourModeRed);
    RedrawAll();
}

void CCorvexApp::SetNormalScheme() {
    if (ColourScheme == kColourModeNormal) return;
    const bool wasRed = ColourScheme == kColourModeRed;
    ColourScheme = kColourModeNormal;
    if (wasRed) ApplySystemPalette(m_SavedSysColours);
    WriteProfileInt("Preferences", "ColourSetting", kColourModeNormal);
    RedrawAll();
}

void CCorvexApp::SetMonoScheme() {
    const bool wasRed = ColourScheme == kColourModeRed;
    ColourScheme = kColourModeMono;
    if (wasRed) ApplySystemPalette(m_SavedSysColours);
    WriteProfileInt("Preferences", "ColourSetting", kColourModeMono);
    RedrawAll();
}
