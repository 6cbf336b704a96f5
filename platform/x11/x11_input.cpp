// x11_input.cpp - X events into messages: mouse buttons and motion (routed as the platform
// routes them: to the capture window, else to the window under the pointer, client or
// non-client after WM_NCHITTEST), exposures into update regions, the window manager's
// geometry, frame and close request, the keyboard focus, and the cursor position.
//
// Input is queued (PostInput coalesces motion); what the platform sends rather than posts
// (WM_NCHITTEST, WM_SIZE, focus changes...) is delivered by calling the window procedure,
// which happens only inside PeekMessageA / GetMessageA, as on the original platform.
//
// Mouse capture grabs nothing: while no button is down the capture window gets the pointer
// only while the pointer is over the program's own windows (the server delivers nothing else),
// and while a button pressed on one of them is down the server's implicit grab brings every
// event here. Without capture, those events go to the window under the pointer, as the
// platform sends them, not to the X window the press began in.
#include "platform/x11/x11_internal.h"

namespace velvix::x11 {
namespace {

using core::LookupLiveWindow;
using core::QueuedMessage;
using core::Window;

bool g_focusDirty = false;

constexpr unsigned kAnyButton = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

WPARAM MouseKeys(unsigned state) {
    WPARAM wp = 0;
    if (state & Button1Mask)
        wp |= MK_LBUTTON;
    if (state & Button3Mask)
        wp |= MK_RBUTTON;
    if (state & Button2Mask)
        wp |= MK_MBUTTON;
    if (state & ShiftMask)
        wp |= MK_SHIFT;
    if (state & ControlMask)
        wp |= MK_CONTROL;
    return wp;
}

// The deepest of our windows under root point (x, y); null when the pointer is over no window
// of ours (another program's, a window manager's decoration, the desktop).
HWND WindowAt(int x, int y) {
    Connection* c = Conn();
    ::Window at = c->root, child = 0;
    HWND found = nullptr;
    int wx, wy;
    for (int depth = 0; depth < 64; ++depth) {
        if (!XTranslateCoordinates(c->display, c->root, at, x, y, &wx, &wy, &child) || !child)
            break;
        at = child;
        if (HWND h = WindowFromX(at))
            found = h;
        else if (found)
            break; // a foreign window inside one of ours is not ours
    }
    return LookupLiveWindow(found) ? found : nullptr;
}

// Posts mouse message `msg` (a client-area one: WM_MOUSEMOVE, WM_LBUTTONDOWN...) for a pointer
// event at root point (x, y) that the server reported for X window `xid`. `state` is the
// event's (buttons down before it), `after` the state the message reports.
void PostPointer(::Window xid, UINT msg, unsigned state, unsigned after, int x, int y, Time time) {
    const WPARAM keys = MouseKeys(after);
    if (HWND capture = GetCapture()) {
        // Captured: everything goes to the capture window as client-area input.
        const POINT o = core::ClientOrigin(core::LookupWindow(capture));
        PostInput(capture, msg, keys, MAKELPARAM(x - o.x, y - o.y), time, x, y);
        return;
    }
    // While a button is down the server sends everything to where the press began; the
    // platform sends it where the pointer is.
    HWND target = (state & kAnyButton) ? WindowAt(x, y) : WindowFromX(xid);
    if (!LookupLiveWindow(target))
        return;
    LRESULT hit = SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(x, y));
    // A window that is transparent to the mouse here hands it to the window beneath it.
    while (hit == HTTRANSPARENT && LookupLiveWindow(target) && GetParent(target)) {
        target = GetParent(target);
        hit = SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(x, y));
    }
    Window* w = LookupLiveWindow(target);
    if (!w || hit == HTTRANSPARENT)
        return;
    const bool press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
    const HWND top = core::TopLevelOf(target);
    const core::State& s = core::TheState();
    if (press && (s.active != top || !s.appActive)) {
        // A click in an inactive window activates it unless its procedure says otherwise.
        const LRESULT how =
            SendMessageA(target, WM_MOUSEACTIVATE, WPARAM(top), MAKELPARAM(WORD(hit), msg));
        if (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT)
            core::Activate(top, WA_CLICKACTIVE, false);
        if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT || !LookupLiveWindow(target))
            return;
        w = LookupLiveWindow(target);
    }
    if (press) {
        core::NotifyParents(target, msg, POINT{x, y});
        if (!(w = LookupLiveWindow(target)))
            return;
    }
    if (hit == HTCLIENT) {
        const POINT o = core::ClientOrigin(w);
        PostInput(target, msg, keys, MAKELPARAM(x - o.x, y - o.y), time, x, y);
    } else {
        // The non-client twin of the message, with the hit-test code and screen coordinates.
        PostInput(target, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, WPARAM(hit), MAKELPARAM(x, y), time,
                  x, y);
    }
}

void OnButton(XButtonEvent& e, bool press) {
    static const UINT down[4] = {0, WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
    static const UINT up[4] = {0, WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
    static const unsigned masks[4] = {0, Button1Mask, Button2Mask, Button3Mask};
    if ((e.button == 4 || e.button == 5) && press) {
        // The wheel turns for the focus window, with screen coordinates.
        HWND h = GetFocus();
        if (!h)
            h = WindowFromX(e.window);
        if (!LookupLiveWindow(h))
            return;
        const short delta = e.button == 4 ? 120 : -120;
        PostInput(h, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(e.state), WORD(delta)),
                  MAKELPARAM(e.x_root, e.y_root), e.time, e.x_root, e.y_root);
        return;
    }
    if (e.button < 1 || e.button > 3)
        return;
    // wParam tells the buttons down after the event; the routing looks at those down before.
    const unsigned after = press ? e.state | masks[e.button] : e.state & ~masks[e.button];
    PostPointer(e.window, press ? down[e.button] : up[e.button], e.state, after, e.x_root, e.y_root,
                e.time);
}

void OnMotion(XMotionEvent& e) {
    PostPointer(e.window, WM_MOUSEMOVE, e.state, e.state, e.x_root, e.y_root, e.time);
}

bool IsOurFocusEvent(const XFocusChangeEvent& e) {
    // NOTE: X also sends focus events down to the window under the pointer (detail
    // NotifyPointer) and for grabs; only the real focus window's own events count.
    return !(e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyPointer ||
             e.detail >= NotifyPointerRoot);
}

} // namespace

void PostInput(HWND h, UINT msg, WPARAM wp, LPARAM lp, Time time, int rootX, int rootY,
               unsigned ch) {
    QueuedMessage q;
    q.msg.hwnd = h;
    q.msg.message = msg;
    q.msg.wParam = wp;
    q.msg.lParam = lp;
    q.msg.time = DWORD(time);
    q.msg.pt = POINT{rootX, rootY};
    q.ch = ch;
    core::Queue().PostInput(q);
}

void NoteFocusChange() {
    g_focusDirty = true;
}

void SyncFocus() {
    Connection* c = Conn();
    if (!g_focusDirty || !c)
        return;
    g_focusDirty = false;
    ::Window focus = 0;
    int revert;
    XGetInputFocus(c->display, &focus, &revert);
    HWND h = focus == 0 || focus == PointerRoot ? nullptr : WindowFromX(focus);
    if (!LookupLiveWindow(h)) {
        // The keyboard went to another program (or to nobody).
        core::DeactivateApp();
        return;
    }
    const HWND top = core::TopLevelOf(h);
    const core::State& s = core::TheState();
    if (s.active != top || !s.appActive)
        core::Activate(top, WA_ACTIVE, true);
}

void HandleEvent(XEvent& e) {
    Connection* c = Conn();
    switch (e.type) {
    case ButtonPress:
    case ButtonRelease:
        OnButton(e.xbutton, e.type == ButtonPress);
        break;
    case MotionNotify:
        OnMotion(e.xmotion);
        break;
    case KeyPress:
    case KeyRelease:
        OnKey(e.xkey, e.type == KeyPress);
        break;
    case Expose:
        if (Window* w = LookupLiveWindow(WindowFromX(e.xexpose.window))) {
            const XExposeEvent& x = e.xexpose;
            if (x.window == w->native->client) {
                const RECT r = {x.x, x.y, x.x + x.width, x.y + x.height};
                core::InvalidateClientRect(w, &r, true);
            } else if (x.count == 0) {
                SendMessageA(w->self, WM_NCPAINT, 1, 0); // our borders and caption
            }
        }
        break;
    case ConfigureNotify:
        if (Window* w = LookupLiveWindow(WindowFromX(e.xconfigure.window)))
            OnOuterConfigure(w, e.xconfigure);
        break;
    case ReparentNotify:
        if (Window* w = LookupLiveWindow(WindowFromX(e.xreparent.window)))
            if (w->native && e.xreparent.window == w->native->outer)
                w->native->reparented = e.xreparent.parent != c->root;
        break;
    case PropertyNotify:
        if (e.xproperty.atom == c->atoms._NET_FRAME_EXTENTS)
            if (Window* w = LookupLiveWindow(WindowFromX(e.xproperty.window)))
                OnFrameExtents(w);
        break;
    case MapNotify:
        // Events older than our last request to map or minimise the window are overtaken by it.
        if (Window* w = LookupLiveWindow(WindowFromX(e.xmap.window)))
            if (e.xmap.window == w->native->outer && e.xmap.serial >= w->native->stateSerial)
                w->iconic = false;
        break;
    case UnmapNotify:
        if (Window* w = LookupLiveWindow(WindowFromX(e.xunmap.window)))
            if (w->visible && !(w->style & WS_CHILD) && e.xunmap.window == w->native->outer &&
                e.xunmap.serial >= w->native->stateSerial)
                w->iconic = true; // unmapped by the window manager: minimised
        break;
    case DestroyNotify:
        // Our own destroys forget the X window first, so this one was destroyed by another
        // client: the window is gone, and the program hears of it as of any destroyed window
        // instead of drawing into nothing for ever.
        if (e.xdestroywindow.event == e.xdestroywindow.window)
            if (HWND h = WindowFromX(e.xdestroywindow.window))
                if (Window* w = LookupLiveWindow(h))
                    if (!(w->style & WS_CHILD))
                        DestroyWindow(h);
        break;
    case FocusIn:
        if (IsOurFocusEvent(e.xfocus))
            NoteFocusChange();
        break;
    case FocusOut:
        if (IsOurFocusEvent(e.xfocus)) {
            NoteFocusChange();
            // Keys held while the focus leaves will never be released here.
            if (Window* w = LookupLiveWindow(WindowFromX(e.xfocus.window)))
                if (w->native)
                    std::fill(std::begin(w->native->keysDown), std::end(w->native->keysDown),
                              false);
        }
        break;
    case ClientMessage:
        if (e.xclient.message_type == c->atoms.WM_PROTOCOLS &&
            Atom(e.xclient.data.l[0]) == c->atoms.WM_DELETE_WINDOW) {
            // The window manager's close takes the close button's road.
            if (HWND h = WindowFromX(e.xclient.window))
                PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        break;
    default:
        break;
    }
}

} // namespace velvix::x11

using namespace velvix;

extern "C" {

BOOL WINAPI GetCursorPos(LPPOINT p) {
    x11::Connection* c = x11::Conn();
    if (!p)
        return FALSE;
    if (!c) {
        *p = POINT{0, 0};
        return FALSE;
    }
    ::Window root, child;
    int rx, ry, wx, wy;
    unsigned mask;
    XQueryPointer(c->display, c->root, &root, &child, &rx, &ry, &wx, &wy, &mask);
    *p = POINT{rx, ry};
    return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
    x11::Connection* c = x11::Conn();
    if (!c)
        return FALSE;
    XWarpPointer(c->display, 0, c->root, 0, 0, 0, 0, x, y);
    XFlush(c->display);
    return TRUE;
}

} // extern "C"
