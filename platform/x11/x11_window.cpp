// x11_window.cpp - the native side of windows: the X windows of each window (an outer window
// for the whole window and a client-area window inside it), their geometry after the window's
// rectangles, showing and minimising, the window manager's frame, the non-client parts we draw
// ourselves, titles and window regions (shapes).
//
// Where a window manager frames a captioned top-level window it draws the caption and borders
// outside our outer window, and reports their size (_NET_FRAME_EXTENTS) when it likes: the
// window rectangle keeps its size whenever that happens and the client area takes what is left
// (the program hears of it with WM_SIZE). Until the first report a window takes the frame the
// last window of its kind got, or the one its style asks for. Where nobody frames the window
// (no window manager, or one that leaves it undecorated) we draw a plain frame after the style.
// A pop-up without caption that covers the primary monitor becomes a full-screen window
// (_NET_WM_STATE_FULLSCREEN before mapping). Windows without WS_THICKFRAME cannot be resized
// (equal minimum and maximum size hints) and offer no maximise button.
#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <array>
#include <map>
#include <unistd.h>

#include "platform/gdi/region.h"
#include "platform/x11/x11_internal.h"
#include "platform/x11/x11_text.h"

namespace velvix::x11 {
namespace {

using core::Window;

constexpr long kInputMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask;
// The outer window also hears what the window manager does to it.
constexpr long kOuterMask =
    kInputMask | ExposureMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask;
constexpr long kClientMask = kInputMask | ExposureMask;

bool IsTopLevel(const Window* w) {
    return !(w->style & WS_CHILD);
}

bool Captioned(const Window* w) {
    return (w->style & WS_CAPTION) == WS_CAPTION;
}

// What a window manager's frame depends on: the decorations and functions we ask for.
DWORD FrameKind(const Window* w) {
    return w->style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
}

// The frame the window manager last reported for windows of each kind: a new window of the
// same kind starts with it, so its first client size is usually the final one.
std::map<DWORD, std::array<int, 4>>& KnownFrames() {
    static std::map<DWORD, std::array<int, 4>> frames;
    return frames;
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// The outer X window's place (in its parent) and size.
XRectangle OuterGeometry(const Window* w) {
    int x = w->rect.left, y = w->rect.top;
    // Without a window manager to place a frame, our window sits inside whatever frame we were
    // told about.
    if (IsTopLevel(w) && !w->native->managed)
        x += w->frame[0], y += w->frame[1];
    const int width = Width(w->rect) - w->frame[0] - w->frame[2];
    const int height = Height(w->rect) - w->frame[1] - w->frame[3];
    return XRectangle{short(x), short(y), ushort(std::max(1, width)), ushort(std::max(1, height))};
}

// The client-area window's place in the outer window, and size (may be 0).
RECT ClientInOuter(const Window* w) {
    const int x = w->client.left - w->rect.left - w->frame[0];
    const int y = w->client.top - w->rect.top - w->frame[1];
    return RECT{x, y, x + Width(w->client), y + Height(w->client)};
}

bool Separate(const Window* w) {
    return w->native && w->native->outer != w->native->client;
}

void SetSizeHints(Window* w) {
    Connection* c = Conn();
    const XRectangle g = OuterGeometry(w);
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PPosition | USPosition | PWinGravity;
    hints->x = w->rect.left;
    hints->y = w->rect.top;
    hints->win_gravity = NorthWestGravity;
    if (!(w->style & WS_THICKFRAME)) {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = g.width;
        hints->min_height = hints->max_height = g.height;
    }
    XSetWMNormalHints(c->display, w->native->outer, hints);
    XFree(hints);
}

void SetDecorations(Window* w) {
    Connection* c = Conn();
    // Motif hints: flags (functions, decorations), functions, decorations, input mode, status.
    long hints[5] = {1 | 2, 0, 0, 0, 0};
    const long kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32;
    hints[1] = kMove | kClose;
    if (w->style & WS_MINIMIZEBOX)
        hints[1] |= kMinimize;
    if (w->style & WS_MAXIMIZEBOX)
        hints[1] |= kMaximize;
    if (w->style & WS_THICKFRAME)
        hints[1] |= kResize;
    hints[2] = Captioned(w) ? 1 : 0; // all decorations, or none
    XChangeProperty(c->display, w->native->outer, c->atoms._MOTIF_WM_HINTS,
                    c->atoms._MOTIF_WM_HINTS, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
}

// Reads _NET_FRAME_EXTENTS of `w` as left, top, right, bottom. False when it is absent or
// malformed (any client can set it: 8 or 16-bit items would be read past their end).
bool ReadFrame(Window* w, int out[4]) {
    Connection* c = Conn();
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const bool ok =
        XGetWindowProperty(c->display, w->native->outer, c->atoms._NET_FRAME_EXTENTS, 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 4;
    if (ok) {
        // The property says left, right, top, bottom.
        const long* f = reinterpret_cast<const long*>(data);
        out[0] = int(std::clamp(f[0], 0L, 4096L)), out[2] = int(std::clamp(f[1], 0L, 4096L));
        out[1] = int(std::clamp(f[2], 0L, 4096L)), out[3] = int(std::clamp(f[3], 0L, 4096L));
    }
    if (data)
        XFree(data);
    return ok;
}

// Asks the window manager to report the frame it will give `w` (the answer comes as a
// PropertyNotify, whenever the window manager sends it).
void RequestFrame(Window* w) {
    Connection* c = Conn();
    if (!WmSupports(c->atoms._NET_REQUEST_FRAME_EXTENTS))
        return;
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w->native->outer;
    e.xclient.message_type = c->atoms._NET_REQUEST_FRAME_EXTENTS;
    e.xclient.format = 32;
    XSendEvent(c->display, c->root, False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
}

// One colormap per visual (windows of a GL pixel format may use another visual than the rest).
Colormap ColormapFor(Visual* visual) {
    Connection* c = Conn();
    if (visual == c->visual)
        return c->colormap;
    if (visual == DefaultVisual(c->display, c->screen))
        return DefaultColormap(c->display, c->screen);
    static std::vector<std::pair<Visual*, Colormap>> maps;
    for (auto& m : maps)
        if (m.first == visual)
            return m.second;
    maps.emplace_back(visual, XCreateColormap(c->display, c->root, visual, AllocNone));
    return maps.back().second;
}

// Makes an X window of `w`: the client-area window (`client`, with the class background and
// cursor) or the outer one (the non-client background); 0 when the server refuses.
::Window MakeXWindow(Window* w, ::Window parent, const XRectangle& g, Visual* visual, int depth,
                     bool client) {
    Connection* c = Conn();
    XSetWindowAttributes a = {};
    a.colormap = ColormapFor(visual);
    a.border_pixel = 0;
    a.background_pixel = 0;
    a.event_mask = client ? kClientMask : kOuterMask;
    a.bit_gravity = NorthWestGravity;
    unsigned long mask = CWColormap | CWBorderPixel | CWEventMask | CWBitGravity;
    // Windows with a class brush get the brush colour as X background, so exposed areas do
    // not flash black before the program paints; GL windows paint everything themselves. The
    // outer window's visible parts are non-client parts: the face colour.
    COLORREF brush = 0;
    const bool hasBrush =
        client ? (w->cls && core::SysBrushColor(w->cls->wc.hbrBackground, &brush)) : true;
    if (!client)
        brush = GetSysColor(COLOR_BTNFACE);
    if (hasBrush) {
        a.background_pixel = (GetRValue(brush) << 16) | (GetGValue(brush) << 8) | GetBValue(brush);
        mask |= CWBackPixel;
    } else {
        a.background_pixmap = 0; // None: keep what is there
        mask |= CWBackPixmap;
    }
    ErrorTrap trap;
    ::Window xid = XCreateWindow(c->display, parent, g.x, g.y, g.width, g.height, 0, depth,
                                 InputOutput, visual, mask, &a);
    if (trap.Failed())
        return 0;
    XSaveContext(c->display, xid, c->context, reinterpret_cast<XPointer>(w->self));
    if (client && w->cls && w->cls->wc.hCursor)
        ApplyCursor(xid, w->cls->wc.hCursor);
    return xid;
}

// The properties a window manager reads from a top-level window.
void SetTopLevelProperties(Window* w) {
    Connection* c = Conn();
    Display* d = c->display;
    const ::Window xid = w->native->outer;
    Atom protocols[] = {c->atoms.WM_DELETE_WINDOW};
    XSetWMProtocols(d, xid, protocols, 1);
    XWMHints* wm = XAllocWMHints();
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    XSetWMHints(d, xid, wm);
    XFree(wm);
    XClassHint* cls = XAllocClassHint();
    cls->res_name = const_cast<char*>("velvix");
    cls->res_class = const_cast<char*>(w->cls ? w->cls->name.c_str() : "Velvix");
    XSetClassHint(d, xid, cls);
    XFree(cls);
    long pid = getpid();
    XChangeProperty(d, xid, c->atoms._NET_WM_PID, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    Atom type = c->atoms._NET_WM_WINDOW_TYPE_NORMAL;
    XChangeProperty(d, xid, c->atoms._NET_WM_WINDOW_TYPE, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    SetTitle(xid, w->text);
    SetDecorations(w);
    if (w->native->fullscreen && WmSupports(c->atoms._NET_WM_STATE_FULLSCREEN)) {
        Atom state = c->atoms._NET_WM_STATE_FULLSCREEN;
        XChangeProperty(d, xid, c->atoms._NET_WM_STATE, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&state), 1);
    }
}

// Forgets the X side of `w` and its descendants (their X windows are destroyed, or about to be
// destroyed with an ancestor's).
void ForgetNative(Window* w) {
    for (HWND child : w->children)
        if (Window* cw = core::LookupWindow(child))
            ForgetNative(cw);
    if (!w->native)
        return;
    Connection* c = Conn();
    ForgetDrawable(w->native->client);
    XDeleteContext(c->display, w->native->client, c->context);
    if (Separate(w))
        XDeleteContext(c->display, w->native->outer, c->context);
    delete w->native;
    w->native = nullptr;
}

// Draws the non-client parts we draw for `w` onto its outer window: the borders and caption
// where no window manager draws them, then the menu bar.
void DrawFrame(Window* w) {
    Connection* c = Conn();
    Display* d = c->display;
    const ::Window xid = w->native->outer;
    const int width = Width(w->rect), height = Height(w->rect);
    const RECT in = core::StyleInsets(w->style, w->exStyle, false);
    const RECT all = core::NonClientInsets(w, w->rect);
    if (w->wmFrame && all.top == w->frame[1])
        return; // the window manager draws everything there is
    const bool active = core::TheState().appActive && core::TheState().active == w->self;
    TextCanvas canvas(d, c->screen, xid);
    auto colour = [&](int index) {
        const COLORREF rgb = GetSysColor(index);
        return std::make_unique<Colour>(d, c->screen, GetRValue(rgb), GetGValue(rgb),
                                        GetBValue(rgb));
    };
    const int edge = int(in.left);
    if (!w->wmFrame && edge > 0) {
        auto face = colour(COLOR_BTNFACE);
        auto line = colour(COLOR_WINDOWFRAME);
        XSetForeground(d, canvas.gc(), face->pixel());
        XFillRectangle(d, xid, canvas.gc(), 0, 0, unsigned(width), unsigned(edge));
        XFillRectangle(d, xid, canvas.gc(), 0, 0, unsigned(edge), unsigned(height));
        XFillRectangle(d, xid, canvas.gc(), width - edge, 0, unsigned(edge), unsigned(height));
        XFillRectangle(d, xid, canvas.gc(), 0, height - edge, unsigned(width), unsigned(edge));
        // A one-pixel line around the whole window.
        XSetForeground(d, canvas.gc(), line->pixel());
        XDrawRectangle(d, xid, canvas.gc(), 0, 0, unsigned(std::max(0, width - 1)),
                       unsigned(std::max(0, height - 1)));
    }
    if (!w->wmFrame && Captioned(w)) {
        const int bar = core::Metric(SM_CYCAPTION);
        auto back = colour(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        auto ink = colour(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
        XSetForeground(d, canvas.gc(), back->pixel());
        XFillRectangle(d, xid, canvas.gc(), edge, edge, unsigned(std::max(0, width - 2 * edge)),
                       unsigned(bar));
        static TextFont* font =
            new TextFont(d, c->screen, "DejaVu Sans:bold:pixelsize=11", TextFont::kDefaultCore);
        XRectangle clip = {short(edge + 4), short(edge), ushort(std::max(0, width - 2 * edge - 8)),
                           ushort(bar)};
        XSetClipRectangles(d, canvas.gc(), 0, 0, &clip, 1, Unsorted);
        if (canvas.xft())
            XftDrawSetClipRectangles(canvas.xft(), 0, 0, &clip, 1);
        const int baseline = edge + (bar - font->height()) / 2 + font->ascent();
        font->Draw(canvas, edge + 4, baseline, Cp1252ToUtf8(w->text.c_str()), *ink);
    }
    // The menu bar, between the caption and the client area, is drawn here once windows have
    // menus.
}

// Gives the outer window the shape of the window's region (none: rectangular). The region is in
// window coordinates, from the window rectangle's top-left corner; the outer X window starts
// inside a window manager's frame. The shape clips both what shows and where the pointer
// reaches the window: a click on a cut-out pixel goes to the window beneath.
void ApplyShape(Window* w) {
    Connection* c = Conn();
    auto* r = velvix_platform::GdiLookupAs<velvix_platform::GdiRegion>(w->region);
    std::vector<XRectangle> rects;
    if (r) {
        int n = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(&r->region, &n);
        for (int i = 0; i < n; ++i)
            rects.push_back({short(boxes[i].x1), short(boxes[i].y1),
                             ushort(boxes[i].x2 - boxes[i].x1), ushort(boxes[i].y2 - boxes[i].y1)});
    }
    ErrorTrap trap;
    for (int kind : {ShapeBounding, ShapeInput}) {
        if (r)
            XShapeCombineRectangles(c->display, w->native->outer, kind, -w->frame[0], -w->frame[1],
                                    rects.data(), int(rects.size()), ShapeSet, Unsorted);
        else
            XShapeCombineMask(c->display, w->native->outer, kind, 0, 0, 0, ShapeSet);
    }
}

} // namespace

void SetTitle(::Window xid, const std::string& ansi) {
    Connection* c = Conn();
    const std::string utf8 = Cp1252ToUtf8(ansi.c_str());
    XChangeProperty(c->display, xid, c->atoms._NET_WM_NAME, c->atoms.UTF8_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                    int(utf8.size()));
    XTextProperty tp;
    char* list[1] = {const_cast<char*>(utf8.c_str())};
    if (Xutf8TextListToTextProperty(c->display, list, 1, XStdICCTextStyle, &tp) >= Success) {
        XSetWMName(c->display, xid, &tp);
        XFree(tp.value);
    }
}

void OnFrameExtents(Window* w) {
    int f[4];
    if (!w->native || !IsTopLevel(w) || !ReadFrame(w, f))
        return;
    w->native->frameKnown = true;
    const bool framed = f[0] || f[1] || f[2] || f[3];
    if (framed)
        KnownFrames()[FrameKind(w)] = {f[0], f[1], f[2], f[3]};
    if (framed == w->wmFrame && std::equal(f, f + 4, w->frame))
        return;
    // The window rectangle stays; the frame comes out of (or goes back into) what we own.
    std::copy(f, f + 4, w->frame);
    w->wmFrame = framed;
    const HWND h = w->self;
    core::FrameChanged(h);
    RedockStatusBars(h);
}

void OnOuterConfigure(Window* w, const XConfigureEvent& e) {
    Connection* c = Conn();
    if (!IsTopLevel(w) || !w->native || e.window != w->native->outer ||
        e.serial < w->native->configureSerial)
        return;
    // A synthetic event (the window manager's) and one from a window with no frame around it
    // give root coordinates; a real one from inside a frame gives the frame's, so ask.
    int x = e.x, y = e.y;
    if (!e.send_event && w->native->reparented) {
        ::Window child;
        if (!XTranslateCoordinates(c->display, w->native->outer, c->root, 0, 0, &x, &y, &child))
            return;
    }
    // The outer window's place is that of the window rectangle inside the frame. While the
    // frame is still a guess, the place says nothing reliable: only a size is taken.
    if (w->wmFrame && !w->native->frameKnown)
        x = w->rect.left + w->frame[0], y = w->rect.top + w->frame[1];
    const RECT r = {x - w->frame[0], y - w->frame[1], x + e.width + w->frame[2],
                    y + e.height + w->frame[3]};
    if (r.left == w->rect.left && r.top == w->rect.top && Width(r) == Width(w->rect) &&
        Height(r) == Height(w->rect))
        return;
    core::SetPos(w->self, nullptr, r.left, r.top, Width(r), Height(r),
                 SWP_NOZORDER | SWP_NOACTIVATE, true);
}

bool RecreateWithVisual(Window* w, Visual* visual, int depth) {
    Connection* c = Conn();
    if (!c || !w->native)
        return false;
    if (w->native->visual == visual)
        return true;
    const bool separate = Separate(w);
    const ::Window old = w->native->client;
    // The client-area window is made again inside the outer window; a child window without
    // non-client parts is one window, made again inside its parent.
    ::Window parent = w->native->outer;
    XRectangle g;
    if (separate) {
        const RECT in = ClientInOuter(w);
        g = XRectangle{short(in.left), short(in.top), ushort(std::max(1, Width(in))),
                       ushort(std::max(1, Height(in)))};
    } else {
        parent = ClientXidOf(w->parent);
        g = OuterGeometry(w);
    }
    ::Window xid = MakeXWindow(w, parent, g, visual, depth, true);
    if (!xid)
        return false;
    if (!separate) {
        // The single window also plays the outer window's part.
        XSetWindowAttributes a = {};
        a.event_mask = kOuterMask;
        XChangeWindowAttributes(c->display, xid, CWEventMask, &a);
    }
    ForgetDrawable(old);
    {
        ErrorTrap trap;
        // Children move over to the new window, keeping their positions.
        for (HWND child : w->children)
            if (::Window cx = XidOf(child)) {
                core::Window* cw = core::LookupWindow(child);
                const XRectangle cg = OuterGeometry(cw);
                XReparentWindow(c->display, cx, xid, cg.x, cg.y);
            }
        XDeleteContext(c->display, old, c->context);
        XDestroyWindow(c->display, old);
        trap.Failed();
    }
    w->native->client = xid;
    w->native->visual = visual;
    if (!separate) {
        const bool mapped = w->native->mapped;
        w->native->outer = xid;
        w->native->mapped = false;
        ApplyShape(w);
        if (mapped)
            core::backend::ShowNative(w, true);
    } else if (Width(w->client) > 0 && Height(w->client) > 0) {
        XMapWindow(c->display, xid);
    }
    XFlush(c->display);
    return true;
}

} // namespace velvix::x11

namespace velvix::core::backend {

bool CreateNative(Window* w) {
    x11::Connection* c = x11::Conn();
    if (!c)
        return false;
    Display* d = c->display;
    const bool top = x11::IsTopLevel(w);
    ::Window parent = top ? c->root : x11::ClientXidOf(w->parent);
    if (!parent)
        return false;
    w->native = new NativeWindow();
    NativeWindow* n = w->native;
    n->visual = c->visual;
    if (top) {
        n->managed = x11::WmRunning();
        int mx, my, mw, mh;
        x11::PrimaryMonitor(&mx, &my, &mw, &mh);
        n->fullscreen = !x11::Captioned(w) && (w->style & WS_POPUP) && w->rect.left <= mx &&
                        w->rect.top <= my && w->rect.right >= mx + mw && w->rect.bottom >= my + mh;
        // A window manager that reports frames draws the caption and borders of a captioned
        // window: until it says what they measure, take what windows of this kind got before,
        // or what the style asks for.
        if (x11::Captioned(w) && x11::WmSupports(c->atoms._NET_FRAME_EXTENTS)) {
            w->wmFrame = true;
            auto known = x11::KnownFrames().find(x11::FrameKind(w));
            const RECT in = StyleInsets(w->style, w->exStyle, false);
            const std::array<int, 4> guess =
                known != x11::KnownFrames().end()
                    ? known->second
                    : std::array<int, 4>{int(in.left), int(in.top), int(in.right), int(in.bottom)};
            std::copy(guess.begin(), guess.end(), w->frame);
        }
    }
    const RECT in = NonClientInsets(w, w->rect);
    w->client = RECT{w->rect.left + in.left, w->rect.top + in.top, w->rect.right - in.right,
                     w->rect.bottom - in.bottom};
    w->client.right = std::max(w->client.right, w->client.left);
    w->client.bottom = std::max(w->client.bottom, w->client.top);
    // A child window without borders or caption is one X window.
    const RECT style = StyleInsets(w->style, w->exStyle, false);
    const bool separate = top || style.left || style.top || style.right || style.bottom;
    const XRectangle g = x11::OuterGeometry(w);
    if (separate) {
        Visual* outerVisual = DefaultVisual(d, c->screen);
        n->outer = x11::MakeXWindow(w, parent, g, outerVisual, DefaultDepth(d, c->screen), false);
        const RECT ci = x11::ClientInOuter(w);
        const XRectangle cg = {short(ci.left), short(ci.top), ushort(std::max(1, x11::Width(ci))),
                               ushort(std::max(1, x11::Height(ci)))};
        n->client = n->outer ? x11::MakeXWindow(w, n->outer, cg, c->visual, c->depth, true) : 0;
        if (n->client && x11::Width(ci) > 0 && x11::Height(ci) > 0)
            XMapWindow(d, n->client);
    } else {
        n->outer = n->client = x11::MakeXWindow(w, parent, g, c->visual, c->depth, true);
        if (n->outer) {
            XSetWindowAttributes a = {};
            a.event_mask = x11::kOuterMask;
            XChangeWindowAttributes(d, n->outer, CWEventMask, &a);
        }
    }
    if (!n->outer || !n->client) {
        if (n->outer)
            XDestroyWindow(d, n->outer);
        delete n;
        w->native = nullptr;
        return false;
    }
    if (top) {
        x11::SetTopLevelProperties(w);
        x11::SetSizeHints(w);
        if (w->wmFrame)
            x11::RequestFrame(w);
    }
    XFlush(d);
    return true;
}

void DestroyNative(Window* w) {
    x11::Connection* c = x11::Conn();
    if (!c || !w->native)
        return;
    const ::Window outer = w->native->outer;
    x11::ForgetNative(w);
    x11::ErrorTrap trap;
    // Destroying the outer window takes every X window inside it along.
    XDestroyWindow(c->display, outer);
    trap.Failed();
}

void ConfigureNative(Window* w, bool outer) {
    x11::Connection* c = x11::Conn();
    if (!c || !w->native)
        return;
    Display* d = c->display;
    x11::ErrorTrap trap;
    if (outer) {
        if (x11::IsTopLevel(w))
            x11::SetSizeHints(w);
        const XRectangle g = x11::OuterGeometry(w);
        w->native->configureSerial = NextRequest(d);
        XMoveResizeWindow(d, w->native->outer, g.x, g.y, g.width, g.height);
        if (w->region)
            x11::ApplyShape(w); // its offset follows the frame
    }
    if (x11::Separate(w)) {
        const RECT ci = x11::ClientInOuter(w);
        XMoveResizeWindow(d, w->native->client, int(ci.left), int(ci.top),
                          unsigned(std::max(1, x11::Width(ci))),
                          unsigned(std::max(1, x11::Height(ci))));
        // An empty client area leaves the whole window to the non-client parts.
        if (x11::Width(ci) > 0 && x11::Height(ci) > 0)
            XMapWindow(d, w->native->client);
        else
            XUnmapWindow(d, w->native->client);
    }
    trap.Failed();
}

void ShowNative(Window* w, bool show) {
    x11::Connection* c = x11::Conn();
    if (!w->native || !c)
        return;
    const ::Window xid = w->native->outer;
    // `mapped` says what we asked for, but the window manager unmaps an iconified window behind
    // our back: mapping it again is how a client asks for it back.
    if (show && (!w->native->mapped || (x11::IsTopLevel(w) && w->iconic))) {
        w->native->stateSerial = NextRequest(c->display);
        XMapWindow(c->display, xid);
        if (x11::IsTopLevel(w))
            XRaiseWindow(c->display, xid);
        w->native->mapped = true;
        XFlush(c->display);
    } else if (!show && w->native->mapped) {
        // An iconified window is unmapped already (by the window manager): only the synthetic
        // UnmapNotify of a withdrawal tells the window manager to let go of it.
        w->native->stateSerial = NextRequest(c->display);
        if (x11::IsTopLevel(w) && w->iconic)
            XWithdrawWindow(c->display, xid, c->screen);
        else
            XUnmapWindow(c->display, xid);
        w->native->mapped = false;
        XFlush(c->display);
    }
}

void MinimizeNative(Window* w) {
    x11::Connection* c = x11::Conn();
    if (!c || !w->native)
        return;
    w->native->stateSerial = NextRequest(c->display);
    XIconifyWindow(c->display, w->native->outer, c->screen);
    XFlush(c->display);
}

void ActivateNative(Window* w) {
    x11::Connection* c = x11::Conn();
    if (!c || !w->native || !w->native->mapped)
        return;
    if (w->native->managed) {
        // Window managers give the focus on request (source 1: an application).
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = w->native->outer;
        e.xclient.message_type = c->atoms._NET_ACTIVE_WINDOW;
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1;
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(c->display, c->root, False, SubstructureNotifyMask | SubstructureRedirectMask,
                   &e);
    }
    // NOTE: without a window manager nobody else would give it the keyboard; with one, the
    // window may not be viewable yet (it is then refused quietly and the request above serves).
    x11::ErrorTrap trap;
    XSetInputFocus(c->display, w->native->outer, RevertToParent, CurrentTime);
    trap.Failed();
}

void PaintNonClient(Window* w) {
    if (!x11::Conn() || !x11::Separate(w))
        return;
    x11::DrawFrame(w);
    XFlush(x11::Conn()->display);
}

SIZE ScreenSize() {
    int x, y, w, h;
    x11::PrimaryMonitor(&x, &y, &w, &h);
    return SIZE{w, h};
}

} // namespace velvix::core::backend

using namespace velvix::core;
using CoreWindow = velvix::core::Window;
namespace x11 = velvix::x11;

extern "C" {

int WINAPI SetWindowRgn(HWND h, HRGN rgn, BOOL redraw) {
    CoreWindow* w = LookupLiveWindow(h);
    x11::Connection* c = x11::Conn();
    velvix_platform::GdiRegion* r = velvix_platform::GdiLookupAs<velvix_platform::GdiRegion>(rgn);
    if (!w || !c || !w->native || (rgn && !r))
        return 0;
    if (w->region && w->region != rgn)
        velvix_platform::GdiRemove(w->region);
    w->region = rgn; // the window owns it from now on
    x11::ApplyShape(w);
    if (redraw)
        Invalidate(w, nullptr, true);
    return 1;
}

BOOL WINAPI SetWindowTextA(HWND h, LPCSTR text) {
    CoreWindow* w = LookupWindow(h);
    if (!w)
        return FALSE;
    w->text = text ? text : "";
    if (w->native && !(w->style & WS_CHILD)) {
        x11::SetTitle(w->native->outer, w->text);
        if (w->visible)
            backend::PaintNonClient(w);
        XFlush(x11::Conn()->display);
    }
    return TRUE;
}

} // extern "C"
