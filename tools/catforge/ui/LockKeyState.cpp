#include "LockKeyState.h"

#include <QGuiApplication>

#ifdef CATFORGE_HAVE_X11
// Xlib after Qt: its macros (None, Bool, Status) would otherwise clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

LockKeyState ReadLockKeyState() {
    LockKeyState state;
#ifdef CATFORGE_HAVE_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return state;
    // The keyboard's named indicators as the X keyboard extension keeps them.
    auto indicator = [display](const char* name, bool& on) {
        Bool value = False;
        const Atom atom = XInternAtom(display, name, True);
        if (atom == 0 || !XkbGetNamedIndicator(display, atom, nullptr, &value, nullptr, nullptr))
            return false;
        on = value != False;
        return true;
    };
    const bool caps = indicator("Caps Lock", state.CapsLock);
    const bool num = indicator("Num Lock", state.NumLock);
    const bool scroll = indicator("Scroll Lock", state.ScrollLock);
    state.Known = caps || num || scroll;
#endif
    return state;
}
