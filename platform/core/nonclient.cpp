// nonclient.cpp - the non-client model: the system metrics of borders and captions, the insets
// a window's style asks for (AdjustWindowRectEx), the one computation of everything between a
// window rectangle and its client area (NonClientInsets), window geometry in screen
// coordinates, and DefWindowProcA's handling of the messages about the non-client area,
// positions and activation (WM_NCCALCSIZE, WM_NCHITTEST, WM_WINDOWPOSCHANGED...).
//
// Where a window manager draws a top-level window's caption and borders, its frame takes their
// place in the insets (the frame lies outside our native window); elsewhere the backend draws
// a simple frame after the same insets inside the native window. The menu bar sits between the
// caption and the client area in both cases and is always ours.
#include <algorithm>

#include "platform/core/internal.h"

namespace velvix::core {

int Metric(int index) {
    switch (index) {
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    // Caption-but-not-sizable frames and the caption bar: 3 + 16, so a captioned window's client
    // area starts 3 pixels right of and 19 below its window rectangle.
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CYCAPTION:
        return 16;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CYMENU:
        return 19;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 16;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}

RECT StyleInsets(DWORD style, DWORD exStyle, bool menu) {
    int edge = 0;
    if (style & WS_THICKFRAME)
        edge = Metric(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        edge = Metric(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        edge = Metric(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE)
        edge += Metric(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        edge += Metric(SM_CXBORDER);
    RECT in = {edge, edge, edge, edge};
    if ((style & WS_CAPTION) == WS_CAPTION)
        in.top += Metric(SM_CYCAPTION);
    if (menu)
        in.top += Metric(SM_CYMENU);
    return in;
}

int MenuBarHeight(const Window* w, int width) {
    // The menu bar's rows go here once windows have menus: the height of the bar as it wraps
    // in `width` pixels (a child window never has one).
    (void)w;
    (void)width;
    return 0;
}

RECT NonClientInsets(const Window* w, const RECT& windowRect) {
    RECT in;
    if (w->wmFrame)
        in = RECT{w->frame[0], w->frame[1], w->frame[2], w->frame[3]};
    else
        in = StyleInsets(w->style, w->exStyle, false);
    if (!(w->style & WS_CHILD))
        in.top += MenuBarHeight(
            w, std::max(0, int(windowRect.right - windowRect.left) - int(in.left + in.right)));
    return in;
}

POINT ClientOrigin(const Window* w) {
    // A child's rectangles are in its parent's client coordinates, a top-level's on the screen.
    POINT p = {w->client.left, w->client.top};
    while (w->style & WS_CHILD) {
        w = LookupWindow(w->parent);
        if (!w)
            break;
        p.x += w->client.left;
        p.y += w->client.top;
    }
    return p;
}

RECT ScreenRect(const Window* w) {
    RECT r = w->rect;
    if (const Window* p = (w->style & WS_CHILD) ? LookupWindow(w->parent) : nullptr) {
        const POINT o = ClientOrigin(p);
        r.left += o.x, r.right += o.x, r.top += o.y, r.bottom += o.y;
    }
    return r;
}

namespace {

bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Where screen point (x, y) lies on `w`, as DefWindowProcA answers WM_NCHITTEST.
LRESULT HitTest(const Window* w, int x, int y) {
    const RECT outer = ScreenRect(w);
    if (!Inside(outer, x, y))
        return HTNOWHERE;
    const POINT origin = ClientOrigin(w);
    const RECT client = {origin.x, origin.y, origin.x + (w->client.right - w->client.left),
                         origin.y + (w->client.bottom - w->client.top)};
    if (Inside(client, x, y))
        return HTCLIENT;
    // Borders and caption: the window manager's frame or ours; the border is as thick as the
    // left side, the caption fills the rest of the top.
    const RECT fr = w->wmFrame ? RECT{w->frame[0], w->frame[1], w->frame[2], w->frame[3]}
                               : StyleInsets(w->style, w->exStyle, false);
    const int left = outer.left + fr.left, right = outer.right - fr.right;
    const int top = outer.top + fr.left, bottom = outer.bottom - fr.bottom;
    const int captionBottom = outer.top + fr.top;
    const bool between = x >= left && x < right;
    // The band between the caption and the client area is the menu bar.
    if (between && y >= captionBottom && y < client.top)
        return HTMENU;
    if (between && y >= top && y < captionBottom)
        return HTCAPTION;
    const bool l = x < left, r = x >= right, t = y < top, b = y >= bottom;
    if (!l && !r && !t && !b)
        return HTNOWHERE; // inside the borders but outside every part (a program's own insets)
    if (!(w->style & WS_THICKFRAME))
        return HTBORDER;
    // Sizing borders: the corners take a caption-button's length along each side.
    const int corner = Metric(SM_CXSIZE);
    const bool nearL = x < outer.left + corner, nearR = x >= outer.right - corner;
    const bool nearT = y < outer.top + corner, nearB = y >= outer.bottom - corner;
    if ((t && nearL) || (l && nearT))
        return HTTOPLEFT;
    if ((t && nearR) || (r && nearT))
        return HTTOPRIGHT;
    if ((b && nearL) || (l && nearB))
        return HTBOTTOMLEFT;
    if ((b && nearR) || (r && nearB))
        return HTBOTTOMRIGHT;
    if (l)
        return HTLEFT;
    if (r)
        return HTRIGHT;
    return t ? HTTOP : HTBOTTOM;
}

} // namespace

bool DefWindowProcWindowing(HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    Window* w = LookupLiveWindow(h);
    *result = 0;
    switch (msg) {
    case WM_NCCALCSIZE: {
        if (!w || !lp)
            return true;
        RECT* r =
            wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : reinterpret_cast<RECT*>(lp);
        const RECT in = NonClientInsets(w, *r);
        r->left += in.left, r->top += in.top, r->right -= in.right, r->bottom -= in.bottom;
        r->right = std::max(r->right, r->left);
        r->bottom = std::max(r->bottom, r->top);
        return true;
    }
    case WM_NCHITTEST:
        if (w)
            *result = HitTest(w, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return true;
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        if (!w || !pos)
            return true;
        if (!(pos->flags & kSwpNoClientMove)) {
            SendMessageA(h, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
            if (!(w = LookupLiveWindow(h)))
                return true;
        }
        if (!(pos->flags & kSwpNoClientSize))
            SendMessageA(
                h, WM_SIZE, w->iconic ? SIZE_MINIMIZED : SIZE_RESTORED,
                MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
        return true;
    }
    case WM_ACTIVATE:
        // An activated window that is not minimised takes the keyboard focus.
        if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp))
            SetFocus(h);
        return true;
    case WM_MOUSEACTIVATE:
        // A child asks its parent first, which may decide for it.
        if (w && (w->style & WS_CHILD) && w->parent)
            if ((*result = SendMessageA(w->parent, WM_MOUSEACTIVATE, wp, lp)) != 0)
                return true;
        *result = MA_ACTIVATE;
        return true;
    case WM_NCACTIVATE:
        // The caption shows the new state; TRUE lets the change happen.
        if (w && w->visible)
            backend::PaintNonClient(w);
        *result = TRUE;
        return true;
    case WM_NCPAINT:
        if (w && w->visible)
            backend::PaintNonClient(w);
        return true;
    default:
        return false;
    }
}

} // namespace velvix::core

using namespace velvix::core;

extern "C" {

BOOL WINAPI AdjustWindowRectEx(LPRECT r, DWORD style, BOOL menu, DWORD exStyle) {
    if (!r)
        return FALSE;
    const RECT in = StyleInsets(style, exStyle, menu != FALSE);
    r->left -= in.left, r->top -= in.top, r->right += in.right, r->bottom += in.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT r, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(r, style, menu, 0);
}

} // extern "C"
