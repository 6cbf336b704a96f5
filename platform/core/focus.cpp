// focus.cpp - activation, the keyboard focus and the mouse capture: which top-level window is
// active, which window has the keyboard, which one captures the mouse, and the messages each
// change sends (WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS,
// WM_CAPTURECHANGED), inside the call that makes the change.
//
// The window system is told afterwards (backend::ActivateNative) and tells us back through its
// focus events; the backend then calls Activate or DeactivateApp only for what we did not
// already know, so nothing is sent twice.
#include "platform/core/internal.h"

namespace velvix::core {
namespace {

// Sends `msg` to every top-level window of the program (WM_ACTIVATEAPP).
void ToEveryTopLevel(UINT msg, WPARAM wp, LPARAM lp) {
    std::vector<HWND> tops;
    ForEachWindow([&](Window* w) {
        if (!(w->style & WS_CHILD) && !w->destroying)
            tops.push_back(w->self);
    });
    for (HWND h : tops)
        SendMessageA(h, msg, wp, lp);
}

// Moves the focus to `h` (null: nobody), with WM_KILLFOCUS and WM_SETFOCUS. The previous focus.
HWND MoveFocus(HWND h) {
    State& s = TheState();
    const HWND old = LookupLiveWindow(s.focus) ? s.focus : nullptr;
    if (old == h)
        return old;
    s.focus = h;
    if (old)
        SendMessageA(old, WM_KILLFOCUS, WPARAM(h), 0);
    // The old focus may have moved the focus on, or destroyed the new one.
    if (h && s.focus == h && LookupLiveWindow(h))
        SendMessageA(h, WM_SETFOCUS, WPARAM(old), 0);
    return old;
}

// Drops the capture, telling the window that loses it.
void LoseCapture(HWND gainer) {
    State& s = TheState();
    const HWND old = LookupLiveWindow(s.capture) ? s.capture : nullptr;
    s.capture = gainer;
    if (old)
        SendMessageA(old, WM_CAPTURECHANGED, 0, LPARAM(gainer));
}

} // namespace

void Activate(HWND top, WORD how, bool fromNative) {
    State& s = TheState();
    Window* w = LookupLiveWindow(top);
    if (!w || (w->style & WS_CHILD))
        return;
    const HWND old = LookupLiveWindow(s.active) ? s.active : nullptr;
    if (old == top && s.appActive) {
        if (!fromNative)
            backend::ActivateNative(w);
        return;
    }
    if (old && old != top) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, LPARAM(top));
        SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, LPARAM(top));
    }
    if (!s.appActive) {
        s.appActive = true;
        ToEveryTopLevel(WM_ACTIVATEAPP, TRUE, 0);
    }
    if (!(w = LookupLiveWindow(top)))
        return;
    s.active = top;
    SendMessageA(top, WM_NCACTIVATE, TRUE, LPARAM(old));
    if (!(w = LookupLiveWindow(top)))
        return;
    // DefWindowProcA gives the focus to the window it activates.
    SendMessageA(top, WM_ACTIVATE, MAKEWPARAM(how, w->iconic ? 1 : 0), LPARAM(old));
    if (!fromNative)
        if ((w = LookupLiveWindow(top)))
            backend::ActivateNative(w);
}

void DeactivateApp() {
    State& s = TheState();
    if (!s.appActive)
        return;
    const HWND old = LookupLiveWindow(s.active) ? s.active : nullptr;
    s.appActive = false;
    s.active = nullptr;
    if (old) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    ToEveryTopLevel(WM_ACTIVATEAPP, FALSE, 0);
    MoveFocus(nullptr);
    // A click in another program's window takes the capture away.
    LoseCapture(nullptr);
}

void ActivateAnother(HWND leaving) {
    State& s = TheState();
    if (s.active != leaving)
        return;
    HWND next = nullptr;
    ForEachWindow([&](Window* w) {
        if (!next && w->self != leaving && !(w->style & WS_CHILD) && w->visible && !w->destroying)
            next = w->self;
    });
    if (next)
        Activate(next, WA_ACTIVE, false);
    else
        DeactivateApp();
}

void ForgetWindow(HWND h) {
    State& s = TheState();
    if (s.capture && IsDescendant(h, s.capture))
        s.capture = nullptr;
    if (s.focus && IsDescendant(h, s.focus))
        s.focus = nullptr;
    if (s.active == h)
        s.active = nullptr;
}

} // namespace velvix::core

using namespace velvix::core;

extern "C" {

HWND WINAPI GetActiveWindow(void) {
    const State& s = TheState();
    return LookupLiveWindow(s.active) ? s.active : nullptr;
}

HWND WINAPI SetActiveWindow(HWND h) {
    Window* w = LookupLiveWindow(h);
    if (!w || (w->style & WS_CHILD))
        return nullptr;
    const HWND old = GetActiveWindow();
    Activate(h, WA_ACTIVE, false);
    return old;
}

BOOL WINAPI SetForegroundWindow(HWND h) {
    const HWND top = TopLevelOf(h);
    if (!LookupLiveWindow(top))
        return FALSE;
    Activate(top, WA_ACTIVE, false);
    return TRUE;
}

HWND WINAPI GetForegroundWindow(void) {
    const State& s = TheState();
    return s.appActive ? GetActiveWindow() : nullptr;
}

HWND WINAPI GetFocus(void) {
    return LookupWindow(TheState().focus) ? TheState().focus : nullptr;
}

HWND WINAPI SetFocus(HWND h) {
    State& s = TheState();
    if (!h)
        return MoveFocus(nullptr); // keystrokes are ignored until a window takes the focus
    if (!LookupLiveWindow(h))
        return nullptr;
    const HWND top = TopLevelOf(h);
    // The window's top-level window is activated first (its activation focuses it).
    const HWND before = LookupLiveWindow(s.focus) ? s.focus : nullptr;
    if (s.active != top || !s.appActive)
        Activate(top, WA_ACTIVE, false);
    if (LookupLiveWindow(h))
        MoveFocus(h);
    return before;
}

HWND WINAPI GetCapture(void) {
    return LookupLiveWindow(TheState().capture) ? TheState().capture : nullptr;
}

HWND WINAPI SetCapture(HWND h) {
    State& s = TheState();
    const HWND old = GetCapture();
    if (!LookupLiveWindow(h))
        return old;
    // The window that had the capture hears of it, also when it captures again.
    LoseCapture(h);
    // Its procedure may have set another capture meanwhile; this call's window wins.
    s.capture = LookupLiveWindow(h) ? h : nullptr;
    return old;
}

BOOL WINAPI ReleaseCapture(void) {
    LoseCapture(nullptr);
    return TRUE;
}

} // extern "C"
