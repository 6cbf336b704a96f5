// defwndproc.cpp - DefWindowProcA: what the system does with a message a window procedure
// hands on (closing, system commands, painting with nothing to paint, text messages).
#include "platform/core/internal.h"

using namespace velvix::core;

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
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window, through the same road as the close button.
        if (wp == VK_F4 && (lp & (1 << 29)))
            SendMessageA(TopLevelOf(hWnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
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
