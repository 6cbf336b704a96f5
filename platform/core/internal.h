// internal.h - the platform layer's own state: handle tables, window classes, windows, device
// contexts and the thread's message queue, plus the few hooks the core expects from a backend.
//
// Everything here is platform-neutral (no X11 type appears); the X11/GLX backend in platform/x11
// keeps its own per-window data behind Window::native. The whole layer is single-threaded, like
// the programs it serves: nothing here is locked.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"

struct pixman_region32; // pixman_region32_t, kept out of the headers tests include

namespace velvix::core {

// ---------------------------------------------------------------------------------------------
// Handles. A handle value packs a kind tag, a generation and a slot index, so a handle to a
// freed object never finds the object that later reuses its slot. Values stay below 2^32, like
// the platform's own handles, and are never null.
enum HandleKind : unsigned {
    kWindowHandle = 1,
    kGLContextHandle = 3,
    kCursorHandle = 4,
    kSysBrushHandle = 6,
    // 7..15 are free for other object tables (the GDI object table takes them).
};

template <class T> class HandleTable {
public:
    explicit HandleTable(HandleKind kind) : kind_(kind) {}

    uintptr_t Add(std::unique_ptr<T> object) {
        size_t index;
        // A freed slot waits behind every other free one, and the table grows rather than reuse
        // one while few are free: a generation then wraps only after kReserve * 4096 reuses, not
        // after 4096 create/destroy cycles of a single object.
        if (!free_.empty() && (free_.size() > kReserve || slots_.size() >= kMaxSlots)) {
            index = free_.front();
            free_.pop_front();
        } else {
            if (slots_.size() >= kMaxSlots)
                return 0;
            index = slots_.size();
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        s.object = std::move(object);
        return Encode(index, s.generation);
    }

    T* Get(const void* handle) const {
        size_t index;
        return Find(handle, &index) ? slots_[index].object.get() : nullptr;
    }

    // Frees the object; the handle (and every copy of it) becomes stale.
    std::unique_ptr<T> Remove(const void* handle) {
        size_t index;
        if (!Find(handle, &index))
            return nullptr;
        Slot& s = slots_[index];
        std::unique_ptr<T> out = std::move(s.object);
        s.generation = (s.generation + 1) & 0xFFF;
        free_.push_back(index);
        return out;
    }

    template <class F> void ForEach(F f) const {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].object)
                f(Encode(i, slots_[i].generation), slots_[i].object.get());
    }

private:
    static constexpr size_t kMaxSlots = 0xFFFE; // the index takes 16 bits, 0 is never used
    static constexpr size_t kReserve = 1024;
    struct Slot {
        std::unique_ptr<T> object;
        unsigned generation = 1;
    };
    uintptr_t Encode(size_t index, unsigned gen) const {
        return (uintptr_t(kind_) << 28) | (uintptr_t(gen) << 16) | uintptr_t(index + 1);
    }
    bool Find(const void* handle, size_t* index) const {
        uintptr_t v = reinterpret_cast<uintptr_t>(handle);
        if ((v >> 28) != kind_ || (v & 0xFFFF) == 0)
            return false;
        size_t i = (v & 0xFFFF) - 1;
        if (i >= slots_.size() || !slots_[i].object || slots_[i].generation != ((v >> 16) & 0xFFF))
            return false;
        *index = i;
        return true;
    }

    HandleKind kind_;
    std::vector<Slot> slots_;
    std::deque<size_t> free_; // oldest freed first
};

template <class H> H ToHandle(uintptr_t v) {
    return reinterpret_cast<H>(v);
}

// ---------------------------------------------------------------------------------------------
// Window classes and windows.
struct WindowClass {
    std::string name; // as registered; looked up without regard to case
    WNDCLASSEXA wc{}; // string fields point into this record's own copies
    std::string menuName;
    ATOM atom = 0;
};

struct NativeWindow; // the backend's per-window data

struct Window {
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND self = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0, exStyle = 0;
    HWND parent = nullptr;
    std::vector<HWND> children;
    UINT_PTR id = 0; // child identifier (hMenu of a WS_CHILD window)
    std::string text;
    std::map<std::string, HANDLE> props;
    bool destroying = false;
    bool visible = false;
    bool iconic = false;
    // Geometry, in the parent's client coordinates (a top-level window's: the screen). The
    // window rectangle holds the client area, the non-client insets (NonClientInsets) and, for
    // a top-level window, the frame a window manager draws around our native window.
    RECT rect{};
    RECT client{}; // as WM_NCCALCSIZE answered
    // Top-level windows: the window manager's frame (left, top, right, bottom), outside our
    // native window. While `wmFrame` is set the window manager draws the caption and borders
    // and this frame takes their place in the insets; otherwise we draw them ourselves.
    int frame[4] = {0, 0, 0, 0};
    bool wmFrame = false;
    // The update region: the invalid part of the client area, in client coordinates. Owned.
    pixman_region32* update = nullptr;
    bool erase = false;    // the next BeginPaint sends WM_ERASEBKGND
    HDC dc = nullptr;      // the window's one DC, made by the first GetDC
    HRGN region = nullptr; // the window's shape (SetWindowRgn); the window owns it
    int pixelFormat = 0;   // set once by SetPixelFormat
    NativeWindow* native = nullptr;
};

WindowClass* FindClass(LPCSTR nameOrAtom);
Window* LookupWindow(HWND h);     // null for stale or foreign handles
Window* LookupLiveWindow(HWND h); // as GetWindow, but null while the window is being destroyed
HWND AddWindow(std::unique_ptr<Window> w);
std::unique_ptr<Window> RemoveWindow(HWND h);
HWND TopLevelOf(HWND h);
bool IsDescendant(HWND ancestor, HWND h); // true for h == ancestor too
template <class F> void ForEachWindow(F f);

// Calls the window procedure, as SendMessage does.
LRESULT CallProc(Window* w, UINT msg, WPARAM wp, LPARAM lp);

// ---------------------------------------------------------------------------------------------
// Device contexts live in the GDI object table (platform/gdi); a window keeps its one DC.

// System-colour brushes are not objects: the handle encodes the colour index.
HBRUSH SysColorBrush(int index);
bool SysBrushColor(HBRUSH brush, COLORREF* color);

// ---------------------------------------------------------------------------------------------
// The thread's message queue. Posted messages come before input, input before WM_PAINT; a quit
// request is seen after the posted messages, as on the platform.
struct QueuedMessage {
    MSG msg{};
    unsigned ch = 0; // for key-down input: the character TranslateMessage will produce (0: none)
};

bool MatchesFilter(const MSG& m, HWND filter, UINT min, UINT max);

class MessageQueue {
public:
    void Post(const MSG& m) { posted_.push_back({m, 0}); }
    // Queues input. A pointer motion replaces the window's pending WM_MOUSEMOVE when it is the
    // newest input of all (any window), so a slow reader sees the newest position and input
    // for different windows keeps its order.
    void PostInput(const QueuedMessage& q);
    void PostQuit(int code) {
        quit_ = true;
        quitCode_ = code;
    }
    // Finds (and with `remove`, takes) the next message for the filter, WM_PAINT excluded.
    bool Take(QueuedMessage* out, HWND filter, UINT min, UINT max, bool remove);
    // Drops every queued message for `h` (a destroyed window leaves nothing behind).
    void Purge(HWND h);
    bool Empty() const { return posted_.empty() && input_.empty() && !quit_; }
    bool QuitPending() const { return quit_; } // a WM_QUIT waits to be retrieved
    size_t InputCount() const { return input_.size(); }

private:
    std::deque<QueuedMessage> posted_, input_;
    bool quit_ = false;
    int quitCode_ = 0;
};

MessageQueue& Queue();
DWORD NowMs();
// Brings the key state (GetKeyState) up to an input message just taken off the queue.
void NoteInputMessage(const MSG& m);

// ---------------------------------------------------------------------------------------------
// Painting (paint.cpp). Regions are in client coordinates and clipped to the client area.

// Adds `r` (null: the whole client area) to the update region; `erase` asks the next BeginPaint
// for WM_ERASEBKGND when anything was added.
void Invalidate(Window* w, const pixman_region32* r, bool erase);
void InvalidateClientRect(Window* w, const RECT* r, bool erase);
// Takes `r` (null: everything) out of the update region.
void Validate(Window* w, const pixman_region32* r);
// True while the update region is not empty: a WM_PAINT is owed.
bool NeedsPaint(const Window* w);

// ---------------------------------------------------------------------------------------------
// The non-client model and window geometry (nonclient.cpp).

// The system metrics that do not depend on the screen (borders, caption, menu bar row...);
// 0 for an index it does not know.
int Metric(int index);
// The insets the style asks for: borders and caption (and one menu bar row with `menu`), as
// AdjustWindowRectEx adds them. left/top/right/bottom hold the thickness of each side.
RECT StyleInsets(DWORD style, DWORD exStyle, bool menu);
// Height of the window's menu bar for a window `width` pixels wide between its borders; 0 when
// it has none. Several rows when the bar wraps.
int MenuBarHeight(const Window* w, int width);
// Everything between the window rectangle `windowRect` of `w` and its client area: a window
// manager's frame where one draws caption and borders, else the style's borders and caption;
// then the menu bar. This is what DefWindowProcA answers to WM_NCCALCSIZE and what WM_NCHITTEST
// tests against.
RECT NonClientInsets(const Window* w, const RECT& windowRect);
// The screen position of the client area's top-left corner.
POINT ClientOrigin(const Window* w);
// The window rectangle in screen coordinates.
RECT ScreenRect(const Window* w);
// DefWindowProcA's handling of the messages of the window model (non-client area, positions,
// activation); false for any other message.
bool DefWindowProcWindowing(HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

// ---------------------------------------------------------------------------------------------
// Positions, showing and hiding (winpos.cpp). Every change of a window's rectangle, client
// rectangle or visibility takes this one road, with WM_WINDOWPOSCHANGING, WM_NCCALCSIZE and
// WM_WINDOWPOSCHANGED as on the platform.

// Flags of our own on the WINDOWPOS of WM_WINDOWPOSCHANGED: the client area kept its size /
// its place. DefWindowProcA sends WM_SIZE / WM_MOVE only when they are clear.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;

// SetWindowPos for `h`; `fromNative` says the native window already has the new rectangle (the
// window manager moved or sized it), so only what lies inside it is adjusted. False when the
// window is gone or was destroyed on the way.
bool SetPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags, bool fromNative = false);
// Tells the ancestors of child `h` of `event` with WM_PARENTNOTIFY, up to the first that asks
// not to be told (WS_EX_NOPARENTNOTIFY): WM_CREATE and WM_DESTROY name the child, a button
// press (WM_LBUTTONDOWN...) gives screen point `at` in each ancestor's client coordinates.
void NotifyParents(HWND h, UINT event, POINT at);
// The non-client insets changed (a window manager's frame arrived or left, a menu bar was set
// or wrapped): the client rectangle is asked for again with WM_NCCALCSIZE and the program hears
// of a new client size with WM_SIZE, the window rectangle staying where it is.
void FrameChanged(HWND h);

// ---------------------------------------------------------------------------------------------
// Activation, keyboard focus and mouse capture (focus.cpp).

// Makes top-level `top` the active window, with WM_NCACTIVATE, WM_ACTIVATE (`how`: WA_ACTIVE or
// WA_CLICKACTIVE) and WM_ACTIVATEAPP as needed. `fromNative`: the window system gave it the
// focus already, so it is not asked for.
void Activate(HWND top, WORD how, bool fromNative);
// The window system gave the keyboard to another program: the active window is deactivated, the
// focus window loses the focus, the capture is released.
void DeactivateApp();
// Top-level `leaving` is being hidden or destroyed: if it is the active window, another visible
// top-level window is activated, or the program is deactivated when there is none.
void ActivateAnother(HWND leaving);
// Drops the capture and the focus held by `h` or a descendant, without messages (the window is
// being destroyed).
void ForgetWindow(HWND h);

// ---------------------------------------------------------------------------------------------
// Hooks the backend provides.
namespace backend {
// Turns pending native events into messages; with `wait`, blocks until at least one event came.
void PumpEvents(bool wait);
bool HasDisplay();
// Native side of window creation: the native windows for `w`, whose rect is set; decides
// whether a window manager draws its frame (w->wmFrame, w->frame) and makes the client area
// native window after NonClientInsets.
bool CreateNative(Window* w);
// Native side of destruction: frees the native windows of `w` and all its descendants.
void DestroyNative(Window* w);
// Gives the native windows the rectangles of `w` (rect, client). With `outer` false the native
// window as a whole already has them and only the client area inside it is placed.
void ConfigureNative(Window* w, bool outer);
// Shows or hides the native window.
void ShowNative(Window* w, bool show);
// Minimises top-level `w`.
void MinimizeNative(Window* w);
// Asks the window system for the keyboard focus for top-level `w`.
void ActivateNative(Window* w);
// Draws the non-client parts we draw ourselves (borders, caption); does nothing for a window
// without them or where the window manager draws its frame.
void PaintNonClient(Window* w);
// The primary monitor's size in pixels.
SIZE ScreenSize();
} // namespace backend

// ---------------------------------------------------------------------------------------------
// Module state: one instance, reached only through State().
struct State {
    HandleTable<Window> windows{kWindowHandle};
    std::vector<std::unique_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    MessageQueue queue;
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;  // the active top-level window
    bool appActive = false; // the program has the keyboard (one of its windows is active)
    // Above zero while a modal loop owns the native event stream: queue calls then take only
    // what is already queued and leave native events to that loop.
    int pumpHold = 0;
    // By virtual key, as of the input messages taken off the queue (GetKeyState): 0x80 down,
    // 0x01 toggled.
    unsigned char keyState[256] = {};
    // VK_MENU or VK_F10 when DefWindowProcA saw it go down and no key after it: its release
    // enters the menu bar (SC_KEYMENU). 0: none.
    UINT menuKey = 0;
};
State& TheState();

template <class F> void ForEachWindow(F f) {
    TheState().windows.ForEach([&](uintptr_t, Window* w) { f(w); });
}

} // namespace velvix::core
