// x11_internal.h - what the X11/GLX backend files share: the one display connection, its atoms,
// the per-window native data, an X error trap and the text conversion. Only files under
// platform/x11 include this header (it pulls in Xlib, whose macros must not leak elsewhere).
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <GL/glx.h>

#include <string>

#include "platform/core/internal.h"

namespace velvix::x11 {

struct Atoms {
    Atom WM_PROTOCOLS, WM_DELETE_WINDOW, WM_TAKE_FOCUS, UTF8_STRING, _NET_WM_NAME, _NET_WM_STATE,
        _NET_WM_STATE_FULLSCREEN, _NET_FRAME_EXTENTS, _NET_REQUEST_FRAME_EXTENTS, _NET_SUPPORTED,
        _NET_SUPPORTING_WM_CHECK, _NET_WM_WINDOW_TYPE, _NET_WM_WINDOW_TYPE_DIALOG,
        _NET_WM_WINDOW_TYPE_NORMAL, _MOTIF_WM_HINTS, _NET_ACTIVE_WINDOW, _NET_WM_PID, WM_STATE;
};

struct Connection {
    Display* display = nullptr;
    int screen = 0;
    ::Window root = 0;
    Atoms atoms{};
    // The visual every window is made with: a 24-bit TrueColor visual that GLX can draw on, so
    // any pixel format we offer fits any window and windows are never see-through.
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    XContext context = 0; // X window -> HWND
    bool xrandr = false;
};

// The connection, opened on first use; null when no display can be opened.
Connection* Conn();

} // namespace velvix::x11

// The backend's data for one window. A top-level window, and a child window with borders or a
// caption, is two X windows: the outer one, which is the window as a whole (what a window
// manager manages, where we draw the non-client parts we draw), and the client-area window
// inside it, where the program draws (GL included) and its child windows live. A child window
// without non-client parts is one X window, both at once.
struct velvix::core::NativeWindow {
    ::Window outer = 0;
    ::Window client = 0;
    Visual* visual = nullptr; // the client-area window's visual
    bool mapped = false;
    bool fullscreen = false;
    // A window manager was running when the window was made: it places the outer window's frame
    // where we ask for the window, so positions asked for are those of the frame.
    bool managed = false;
    bool reparented = false; // the window manager has put the outer window into its frame
    bool frameKnown = false; // the window manager has reported the frame (else it is a guess)
    // The serial of our last request that moved or sized the outer window: ConfigureNotify
    // events the server made before it are stale and are not taken for the window manager's.
    unsigned long configureSerial = 0;
    // The same for our last request that mapped, minimised or withdrew it: older MapNotify and
    // UnmapNotify events do not tell whether it is minimised now.
    unsigned long stateSerial = 0;
    // By X keycode: what each key that is down went down as (x11_keys.cpp), 0 for a key that is
    // up; for the previous-state bit of key messages and the Alt and Ctrl state.
    unsigned char keysDown[256] = {};
    bool altAlone = false; // an Alt key went down while no other key was, and none has since
};

namespace velvix::x11 {
using core::NativeWindow;

HWND WindowFromX(::Window xid);
// The window's outer X window (the whole window); 0 for none.
::Window XidOf(HWND h);
// The window's client-area X window, where the program draws; 0 for none.
::Window ClientXidOf(HWND h);

// The window manager's name for the current desktop conventions: true when an EWMH window
// manager is running and supports `atom`.
bool WmSupports(Atom atom);
bool WmRunning();

// The primary monitor's rectangle in root coordinates.
void PrimaryMonitor(int* x, int* y, int* width, int* height);

// Traps X errors between construction and Sync(); nothing is printed.
class ErrorTrap {
public:
    ErrorTrap();
    ~ErrorTrap();
    // Waits for the server and tells whether an error arrived since the trap was set.
    bool Failed();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    unsigned long serial_;
};

// Handles one X event: input and window events become messages (or calls of window
// procedures, for what the platform sends rather than posts).
void HandleEvent(XEvent& event);

// Queues one input message; `ch` is the character a key-down translates to (0: none).
void PostInput(HWND h, UINT msg, WPARAM wp, LPARAM lp, Time time, int rootX, int rootY,
               unsigned ch = 0);

// Turns a key press or release into a key message for the focus window (x11_keys.cpp).
void OnKey(XKeyEvent& e, bool press);

// Sets the window's title properties.
void SetTitle(::Window xid, const std::string& ansi);

// Applies `cursor` (an HCURSOR) to the X window.
void ApplyCursor(::Window xid, HCURSOR cursor);

// Makes the window's X window again with `visual` (a GL pixel format's), keeping its place,
// children, properties and mapping. True when the window already had that visual.
bool RecreateWithVisual(core::Window* w, Visual* visual, int depth);

// The window manager's frame extents of top-level `w` changed (or arrived): takes them into
// the window's insets, keeping the window rectangle.
void OnFrameExtents(core::Window* w);
// A ConfigureNotify for the outer window of top-level `w`: what the window manager (or the
// server) did to it becomes the window's rectangle, with the messages of a change.
void OnOuterConfigure(core::Window* w, const XConfigureEvent& e);
// The status bars among the children of `parent` dock again to its client area, as a host
// forwarding its WM_SIZE would have them do. For client-size changes the platform makes on
// its own (a window manager's frame arriving late), which a host never expects.
void RedockStatusBars(HWND parent);
// After a batch of focus events: the window that has the X focus decides which of ours is
// active, or that the program is not.
void SyncFocus();
// Focus events arrived: SyncFocus is due at the end of the batch.
void NoteFocusChange();

// GLX: drops the current context when it draws on `xid` (the window is about to go away).
void ForgetDrawable(::Window xid);

} // namespace velvix::x11
