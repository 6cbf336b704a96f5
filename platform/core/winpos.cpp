// winpos.cpp - a window's life and place: CreateWindowExA and DestroyWindow with the messages
// they send, and every change of position, size or visibility (SetWindowPos, MoveWindow,
// ShowWindow, and what the window manager does to a window) through one road, SetPos, which
// sends WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_NCPAINT and
// WM_WINDOWPOSCHANGED in the platform's order; DefWindowProcA turns the last into WM_MOVE and
// WM_SIZE.
//
// Procedures may destroy any window, the one they were called for included: after every call
// into one, the window is looked up again by its handle.
#include <algorithm>
#include <functional>
#include <pixman.h>

#include "platform/core/internal.h"
#include "platform/gdi/objects.h"

namespace velvix::core {
namespace {

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Overlapped windows and sizable ones are asked for their size limits.
bool AsksMinMax(DWORD style) {
    return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD));
}

// The size limits of `h`: the defaults, as the procedure changes them. False when the window
// went away meanwhile.
bool MinMax(HWND h, MINMAXINFO* mm) {
    Window* w = LookupLiveWindow(h);
    if (!w)
        return false;
    const SIZE screen = backend::ScreenSize();
    const int border = StyleInsets(w->style, w->exStyle, false).left;
    *mm = MINMAXINFO{};
    mm->ptMaxSize = POINT{screen.cx + 2 * border, screen.cy + 2 * border};
    mm->ptMaxPosition = POINT{-border, -border};
    mm->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mm->ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendMessageA(h, WM_GETMINMAXINFO, 0, LPARAM(mm));
    return LookupLiveWindow(h) != nullptr;
}

void Clamp(const MINMAXINFO& mm, int* cx, int* cy) {
    *cx = std::max(std::min(*cx, int(mm.ptMaxTrackSize.x)), int(mm.ptMinTrackSize.x));
    *cy = std::max(std::min(*cy, int(mm.ptMaxTrackSize.y)), int(mm.ptMinTrackSize.y));
}

// Marks the client area a size change uncovered as invalid (all of it for a class that asks
// for CS_HREDRAW / CS_VREDRAW and changed in that direction).
void InvalidateUncovered(Window* w, const RECT& oldClient) {
    const int ow = Width(oldClient), oh = Height(oldClient);
    const int nw = Width(w->client), nh = Height(w->client);
    const UINT cs = w->cls ? w->cls->wc.style : 0;
    if (((cs & CS_HREDRAW) && nw != ow) || ((cs & CS_VREDRAW) && nh != oh)) {
        Invalidate(w, nullptr, true);
        return;
    }
    pixman_region32_t fresh, old;
    pixman_region32_init_rect(&fresh, 0, 0, unsigned(std::max(0, nw)), unsigned(std::max(0, nh)));
    pixman_region32_init_rect(&old, 0, 0, unsigned(std::max(0, ow)), unsigned(std::max(0, oh)));
    pixman_region32_subtract(&fresh, &fresh, &old);
    Invalidate(w, &fresh, true);
    pixman_region32_fini(&fresh);
    pixman_region32_fini(&old);
}

// Procedures may destroy any window, an ancestor of the one they were called for included:
// after every call into one, the window is looked up again by its handle.
void DestroyTree(HWND h) {
    Window* w = LookupWindow(h);
    if (!w)
        return;
    w->destroying = true;
    // WM_DESTROY goes to the window first, then to its children (which still exist).
    CallProc(w, WM_DESTROY, 0, 0);
    w = LookupWindow(h);
    if (!w)
        return;
    for (HWND child : std::vector<HWND>(w->children))
        if (Window* cw = LookupWindow(child))
            if (!cw->destroying)
                DestroyTree(child);
}

void FreeTree(HWND h) {
    Window* w = LookupWindow(h);
    if (!w)
        return;
    for (HWND child : std::vector<HWND>(w->children))
        FreeTree(child);
    if (!(w = LookupWindow(h)))
        return;
    CallProc(w, WM_NCDESTROY, 0, 0);
    if (!(w = LookupWindow(h)))
        return;
    if (w->dc)
        velvix_platform::GdiRemove(w->dc);
    if (w->region)
        velvix_platform::GdiRemove(w->region);
    Queue().Purge(h);
    ForgetWindow(h);
    if (Window* p = LookupWindow(w->parent))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), h),
                          p->children.end());
    std::unique_ptr<Window> dead = RemoveWindow(h);
    (void)dead;
}

// What hiding `h` with ShowWindow (or destroying it) does beyond SetPos: an active top-level
// window hands activation on, a child holding the focus gives it back to its parent.
void AfterHiding(HWND h) {
    Window* w = LookupLiveWindow(h);
    if (!w)
        return;
    if (!(w->style & WS_CHILD))
        ActivateAnother(h);
    else if (IsDescendant(h, TheState().focus))
        SetFocus(w->parent);
}

} // namespace

bool SetPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags, bool fromNative) {
    Window* w = LookupLiveWindow(h);
    if (!w)
        return false;
    if (w->visible)
        flags &= ~UINT(SWP_SHOWWINDOW);
    else
        flags &= ~UINT(SWP_HIDEWINDOW);
    WINDOWPOS pos = {h, after, x, y, cx, cy, flags};
    if (!(flags & SWP_NOSENDCHANGING)) {
        CallProc(w, WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
        if (!(w = LookupLiveWindow(h)))
            return false;
    }
    flags = pos.flags;
    const RECT oldRect = w->rect, oldClient = w->client;
    RECT r = oldRect;
    if (!(flags & SWP_NOMOVE)) {
        r.left = pos.x, r.top = pos.y;
        r.right = r.left + Width(oldRect), r.bottom = r.top + Height(oldRect);
    }
    if (!(flags & SWP_NOSIZE)) {
        int ncx = std::max(0, pos.cx), ncy = std::max(0, pos.cy);
        if (AsksMinMax(w->style) && (ncx != Width(oldRect) || ncy != Height(oldRect))) {
            MINMAXINFO mm;
            if (!MinMax(h, &mm))
                return false;
            Clamp(mm, &ncx, &ncy);
            w = LookupLiveWindow(h);
        }
        r.right = r.left + ncx, r.bottom = r.top + ncy;
    }
    const bool sized = Width(r) != Width(oldRect) || Height(r) != Height(oldRect);
    const bool frameChanged = (flags & SWP_FRAMECHANGED) != 0;
    RECT client;
    if (sized || frameChanged) {
        NCCALCSIZE_PARAMS p = {};
        WINDOWPOS next = pos;
        next.x = r.left, next.y = r.top, next.cx = Width(r), next.cy = Height(r);
        p.rgrc[0] = r, p.rgrc[1] = oldRect, p.rgrc[2] = oldClient;
        p.lppos = &next;
        CallProc(w, WM_NCCALCSIZE, TRUE, LPARAM(&p));
        if (!(w = LookupLiveWindow(h)))
            return false;
        // Whatever the procedure answered, the client area stays inside the window.
        client.left = std::clamp(p.rgrc[0].left, r.left, r.right);
        client.top = std::clamp(p.rgrc[0].top, r.top, r.bottom);
        client.right = std::clamp(p.rgrc[0].right, client.left, r.right);
        client.bottom = std::clamp(p.rgrc[0].bottom, client.top, r.bottom);
    } else {
        const int dx = r.left - oldRect.left, dy = r.top - oldRect.top;
        client = RECT{oldClient.left + dx, oldClient.top + dy, oldClient.right + dx,
                      oldClient.bottom + dy};
    }
    w->rect = r;
    w->client = client;
    const bool clientSized =
        Width(client) != Width(oldClient) || Height(client) != Height(oldClient);
    const bool clientMoved = client.left != oldClient.left || client.top != oldClient.top;
    if (!Same(r, oldRect) || !Same(client, oldClient) || frameChanged) {
        // The native window already has what the window manager gave it, unless the procedure
        // changed that in WM_WINDOWPOSCHANGING.
        const bool asked = r.left == x && r.top == y && Width(r) == cx && Height(r) == cy;
        backend::ConfigureNative(w, !fromNative || !asked);
    }
    if (clientSized && !(flags & SWP_NOREDRAW))
        InvalidateUncovered(w, oldClient);

    const bool shown = (flags & SWP_SHOWWINDOW) != 0;
    const bool hidden = (flags & SWP_HIDEWINDOW) != 0;
    if (shown) {
        w->visible = true;
        backend::ShowNative(w, true);
        Invalidate(w, nullptr, true);
    } else if (hidden) {
        w->visible = false;
        backend::ShowNative(w, false);
    }
    // A top-level window is activated unless asked not to be (a shown one in particular).
    if (!(w->style & WS_CHILD) && !(flags & SWP_NOACTIVATE) && w->visible && !hidden) {
        Activate(h, WA_ACTIVE, false);
        if (!(w = LookupLiveWindow(h)))
            return false;
    }
    if (w->visible && (shown || sized || frameChanged)) {
        SendMessageA(h, WM_NCPAINT, 1, 0);
        if (!(w = LookupLiveWindow(h)))
            return false;
    }
    // A window that appears has its background erased at once.
    if (shown && w->erase) {
        w->erase = false;
        if (!SendMessageA(h, WM_ERASEBKGND, WPARAM(GetDC(h)), 0))
            if ((w = LookupLiveWindow(h)))
                w->erase = true; // the procedure did not erase: BeginPaint will ask again
        if (!(w = LookupLiveWindow(h)))
            return false;
    }
    WINDOWPOS done = {h,
                      after,
                      r.left,
                      r.top,
                      Width(r),
                      Height(r),
                      flags | (clientSized ? 0 : kSwpNoClientSize) |
                          (clientMoved ? 0 : kSwpNoClientMove)};
    CallProc(w, WM_WINDOWPOSCHANGED, 0, LPARAM(&done));
    if (!(w = LookupLiveWindow(h)))
        return false;
    return LookupLiveWindow(h) != nullptr;
}

void NotifyParents(HWND h, UINT event, POINT at) {
    Window* w = LookupLiveWindow(h);
    if (!w || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY))
        return;
    const bool lifecycle = event == WM_CREATE || event == WM_DESTROY;
    const WPARAM wp = MAKEWPARAM(event, lifecycle ? w->id : 0);
    for (HWND p = w->parent; p;) {
        Window* pw = LookupLiveWindow(p);
        if (!pw)
            break;
        const POINT o = ClientOrigin(pw);
        SendMessageA(p, WM_PARENTNOTIFY, wp,
                     lifecycle ? LPARAM(h) : MAKELPARAM(at.x - o.x, at.y - o.y));
        pw = LookupLiveWindow(p);
        if (!pw || !(pw->style & WS_CHILD) || (pw->exStyle & WS_EX_NOPARENTNOTIFY))
            break;
        p = pw->parent;
    }
}

void FrameChanged(HWND h) {
    SetPos(h, nullptr, 0, 0, 0, 0,
           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace velvix::core

using namespace velvix::core;

extern "C" {

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
    WindowClass* cls = FindClass(className);
    if (!cls || !backend::HasDisplay())
        return nullptr;
    if ((style & WS_CHILD) && !LookupLiveWindow(parent))
        return nullptr;
    // An overlapped window always has a title bar and a border.
    if (!(style & (WS_POPUP | WS_CHILD)))
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    w->style = style & ~UINT(WS_VISIBLE);
    w->exStyle = exStyle;
    w->text = title ? title : "";
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = reinterpret_cast<UINT_PTR>(menu);
    }
    const bool placed = (style & (WS_POPUP | WS_CHILD)) != 0;
    const int left = x == CW_USEDEFAULT ? (placed ? 0 : 64) : x;
    const int top = x == CW_USEDEFAULT ? (placed ? 0 : 64) : y;
    int cx = width == CW_USEDEFAULT ? 640 : std::max(0, width);
    int cy = width == CW_USEDEFAULT ? 480 : std::max(0, height);
    const HWND h = AddWindow(std::move(owned));
    if (!h)
        return nullptr;
    if (AsksMinMax(style)) {
        MINMAXINFO mm;
        if (!MinMax(h, &mm))
            return nullptr;
        Clamp(mm, &cx, &cy);
        w = LookupWindow(h);
    }
    w->rect = RECT{left, top, left + cx, top + cy};
    // What DefWindowProcA will answer to WM_NCCALCSIZE, so the native windows start right.
    w->client = w->rect;
    if (!backend::CreateNative(w)) {
        RemoveWindow(h);
        return nullptr;
    }
    if (Window* p = LookupWindow(w->parent))
        p->children.push_back(h);

    CREATESTRUCTA cs = {};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = width, cs.cy = height, cs.x = x, cs.y = y;
    cs.style = LONG(style);
    cs.lpszName = title;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A procedure that answers FALSE stops the creation.
    if (!CallProc(w, WM_NCCREATE, 0, LPARAM(&cs))) {
        if (LookupLiveWindow(h))
            DestroyWindow(h);
        return nullptr;
    }
    if (!(w = LookupLiveWindow(h)))
        return nullptr; // destroyed by its own WM_NCCREATE
    RECT client = w->rect;
    CallProc(w, WM_NCCALCSIZE, FALSE, LPARAM(&client));
    if (!(w = LookupLiveWindow(h)))
        return nullptr;
    const RECT r = w->rect;
    client.left = std::clamp(client.left, r.left, r.right);
    client.top = std::clamp(client.top, r.top, r.bottom);
    client.right = std::clamp(client.right, client.left, r.right);
    client.bottom = std::clamp(client.bottom, client.top, r.bottom);
    if (!Same(client, w->client)) {
        w->client = client;
        backend::ConfigureNative(w, false);
    }
    if (CallProc(w, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    // The first size and place of the client area, before the caller sees the window.
    if (!(w = LookupLiveWindow(h)))
        return nullptr;
    SendMessageA(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(w->client), Height(w->client)));
    if (!(w = LookupLiveWindow(h)))
        return nullptr;
    SendMessageA(h, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
    NotifyParents(h, WM_CREATE, POINT{});
    if (!(w = LookupLiveWindow(h)))
        return nullptr;
    if (style & WS_VISIBLE)
        ShowWindow(h, SW_SHOW);
    return LookupLiveWindow(h) ? h : nullptr;
}

BOOL WINAPI DestroyWindow(HWND h) {
    Window* w = LookupWindow(h);
    if (!w || w->destroying)
        return FALSE;
    const bool child = (w->style & WS_CHILD) != 0;
    if (child)
        NotifyParents(h, WM_DESTROY, POINT{});
    // First it disappears, which deactivates it and takes the focus away: a child as
    // ShowWindow hides it, a top-level window without WM_SHOWWINDOW.
    if ((w = LookupWindow(h)) && !w->destroying && w->visible) {
        if (child)
            ShowWindow(h, SW_HIDE);
        else if (SetPos(h, nullptr, 0, 0, 0, 0,
                        SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW))
            AfterHiding(h);
    }
    if (!(w = LookupWindow(h)) || w->destroying)
        return TRUE; // its procedure destroyed it on the way
    State& s = TheState();
    if (IsDescendant(h, s.focus))
        SetFocus(child ? w->parent : nullptr);
    if (!(w = LookupWindow(h)) || w->destroying)
        return TRUE;
    // The capture goes quietly: the window is past caring.
    if (IsDescendant(h, s.capture))
        s.capture = nullptr;
    DestroyTree(h);
    // A WM_DESTROY handler that destroyed an ancestor has freed this window with it.
    if (!(w = LookupWindow(h)))
        return TRUE;
    // The native windows go in one request: destroying the top one takes its subwindows along.
    backend::DestroyNative(w);
    FreeTree(h);
    return TRUE;
}

BOOL WINAPI ShowWindow(HWND h, int cmd) {
    Window* w = LookupLiveWindow(h);
    if (!w)
        return FALSE;
    const BOOL was = w->visible ? TRUE : FALSE;
    const bool child = (w->style & WS_CHILD) != 0;
    const UINT keep = SWP_NOSIZE | SWP_NOMOVE | (child ? SWP_NOZORDER | SWP_NOACTIVATE : 0);
    auto appear = [&](bool activate) {
        // SW_SHOWNORMAL is documented to show without WM_SHOWWINDOW.
        if (cmd != SW_SHOWNORMAL)
            SendMessageA(h, WM_SHOWWINDOW, TRUE, 0);
        if (!LookupLiveWindow(h))
            return false;
        return SetPos(h, nullptr, 0, 0, 0, 0,
                      keep | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE));
    };
    switch (cmd) {
    case SW_HIDE:
        if (!was)
            return FALSE;
        SendMessageA(h, WM_SHOWWINDOW, FALSE, 0);
        if (LookupLiveWindow(h) && SetPos(h, nullptr, 0, 0, 0, 0, keep | SWP_HIDEWINDOW))
            AfterHiding(h);
        return was;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (!was && !appear(cmd == SW_SHOWMINIMIZED))
            return was;
        if ((w = LookupLiveWindow(h))) {
            if (!child)
                backend::MinimizeNative(w);
            w->iconic = true;
        }
        return was;
    default: {
        const bool activate = cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE;
        if (!was)
            appear(activate);
        else if (w->iconic) {
            backend::ShowNative(w, true); // maps the minimised window again
            w->iconic = false;
            Invalidate(w, nullptr, true);
        }
        // Already visible: nothing is sent, but the window comes forward when asked.
        if ((w = LookupLiveWindow(h)) && was && activate && !child)
            Activate(h, WA_ACTIVE, false);
        return was;
    }
    }
}

BOOL WINAPI MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint) {
    if (!LookupLiveWindow(h))
        return FALSE;
    SetPos(h, nullptr, x, y, width, height,
           SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
    // A repaint covers the whole client area, not only what a growth uncovered.
    if (Window* w = LookupLiveWindow(h))
        if (repaint)
            Invalidate(w, nullptr, true);
    return TRUE;
}

BOOL WINAPI SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
    // Unlike ShowWindow, showing or hiding here sends no WM_SHOWWINDOW.
    if (!LookupLiveWindow(h))
        return FALSE;
    SetPos(h, after, x, y, cx, cy, flags);
    return TRUE;
}

} // extern "C"
