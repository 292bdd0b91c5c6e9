// The state of the keyboard's lock keys, for the status bar. Only a window system that reports
// its indicators can say; elsewhere the state is unknown.
#pragma once

struct LockKeyState {
    bool Known = false;  // the window system reported the indicators
    bool CapsLock = false;
    bool NumLock = false;
    bool ScrollLock = false;
};

LockKeyState ReadLockKeyState();
