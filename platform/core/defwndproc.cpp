// defwndproc.cpp - DefWindowProcA: what the system does with a message a window procedure
// hands on (closing, system commands, the keyboard's way to the menu bar, context menus,
// painting with nothing to paint, text messages).
#include "platform/core/internal.h"

namespace velvix::core {

// Enters top-level window `w`'s menu bar from the keyboard (WM_SYSCOMMAND SC_KEYMENU): `ch` is
// the character typed with Alt (a menu's mnemonic; a space opens the window menu), 0 when Alt
// or F10 was pressed and released alone. A window without a menu bar has nothing to enter, and
// no window has one yet: this is where the menu bar's keyboard loop starts.
void EnterMenuFromKeyboard(Window* w, LPARAM ch) {
    (void)w;
    (void)ch;
}

} // namespace velvix::core

using namespace velvix::core;

namespace {

// Bits of a key message's lParam.
bool AltDown(LPARAM lp) {
    return (lp >> 29) & 1; // the context code
}
bool Repeat(LPARAM lp) {
    return (lp >> 30) & 1; // the previous key state, on a press
}

// Where WM_CONTEXTMENU says a menu asked for from the keyboard goes: (-1, -1), the window then
// puts it at its selection. Sign-extended, so both GET_X_LPARAM and a test of the whole lParam
// against -1 see it.
constexpr LPARAM kFromKeyboard = -1;

void ContextMenu(HWND h, LPARAM where) {
    SendMessageA(h, WM_CONTEXTMENU, WPARAM(h), where);
}

void KeyMenu(HWND h, LPARAM ch) {
    SendMessageA(TopLevelOf(h), WM_SYSCOMMAND, SC_KEYMENU, ch);
}

// A key going down: Alt+F4 closes, Shift+F10 asks for the context menu, and F10 or Alt starts
// the way to the menu bar, which any other key ends.
LRESULT KeyDown(HWND h, UINT msg, WPARAM vk, LPARAM lp) {
    UINT& menuKey = TheState().menuKey;
    if (vk == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
        menuKey = 0;
        ContextMenu(h, kFromKeyboard);
    } else if (msg == WM_SYSKEYDOWN && vk == VK_F4 && AltDown(lp)) {
        // The close button's road.
        menuKey = 0;
        SendMessageA(TopLevelOf(h), WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (Repeat(lp)) {
        if (vk != menuKey)
            menuKey = 0;
    } else {
        // Both Alt keys together are a combination too.
        const bool starts = vk == VK_F10 || (msg == WM_SYSKEYDOWN && vk == VK_MENU);
        menuKey = starts && menuKey != vk ? UINT(vk) : 0;
    }
    return 0;
}

// A key coming up: F10 or Alt with nothing pressed after it enters the menu bar; the Menu key
// asks for the context menu.
LRESULT KeyUp(HWND h, UINT msg, WPARAM vk) {
    UINT& menuKey = TheState().menuKey;
    if (menuKey && vk == menuKey) {
        menuKey = 0;
        KeyMenu(h, 0);
    } else if (msg == WM_KEYUP && vk == VK_APPS) {
        ContextMenu(h, kFromKeyboard);
    }
    return 0;
}

} // namespace

extern "C" {

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (LRESULT r; DefWindowProcWindowing(hWnd, msg, wp, lp, &r)) // non-client area, positions
        return r;
    switch (msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        switch (wp & 0xFFF0) {
        case SC_CLOSE:
            SendMessageA(hWnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hWnd, SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hWnd, SW_RESTORE);
            break;
        case SC_KEYMENU:
            if (Window* w = LookupLiveWindow(TopLevelOf(hWnd)))
                EnterMenuFromKeyboard(w, lp);
            break;
        }
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return KeyDown(hWnd, msg, wp, lp);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return KeyUp(hWnd, msg, wp);
    case WM_KILLFOCUS:
        // Keys released while the focus is elsewhere never come here: an Alt or F10 that went
        // down before the focus left (Alt+Tab) must neither open the menu bar of whichever
        // window gets its release nor read as a second Alt at the first press once back.
        TheState().menuKey = 0;
        return 0;
    case WM_SYSCHAR:
        // Alt+character: the character picks a menu of the menu bar. Control characters (Alt+Enter,
        // Alt+Tab, Alt+Escape) name no menu.
        if (AltDown(lp) && wp >= 0x20)
            KeyMenu(hWnd, LPARAM(wp));
        return 0;
    case WM_RBUTTONUP: {
        // The menu goes where the click was, in screen coordinates.
        POINT p = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(hWnd, &p);
        ContextMenu(hWnd, MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_NCRBUTTONUP:
        ContextMenu(hWnd, lp);
        return 0;
    case WM_CONTEXTMENU: {
        // A child that shows no menu of its own leaves it to its parent, saying still where the
        // click was and which window it hit.
        Window* w = LookupLiveWindow(hWnd);
        if (w && (w->style & WS_CHILD) && LookupLiveWindow(w->parent))
            return SendMessageA(w->parent, WM_CONTEXTMENU, wp, lp);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        Window* w = LookupWindow(hWnd);
        return w && w->cls && w->cls->wc.hbrBackground ? 1 : 0;
    }
    case WM_SETTEXT:
        return SetWindowTextA(hWnd, reinterpret_cast<LPCSTR>(lp));
    case WM_GETTEXT:
        return GetWindowTextA(hWnd, reinterpret_cast<LPSTR>(lp), int(wp));
    case WM_GETTEXTLENGTH: {
        Window* w = LookupWindow(hWnd);
        return w ? LRESULT(w->text.size()) : 0;
    }
    default:
        return 0;
    }
}

} // extern "C"
