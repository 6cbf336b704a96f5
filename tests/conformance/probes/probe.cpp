// probe.cpp - the probes' shared harness (see probe.h).
#include "probe.h"

#include <cstdio>
#include <map>
#include <set>
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace probe {
namespace {

std::string g_name = "probe";
std::map<HWND, std::string> g_names;
std::vector<std::string> g_log;
Hook g_hook;
int g_requests = 0;
std::string g_pending; // the name of the window being created

// The messages whose order the window-lifecycle behaviour is about. Others (WM_GETICON,
// WM_NCPAINT, theme and IME traffic...) differ between systems without meaning anything.
std::set<UINT>& Tracked() {
    static std::set<UINT> set = {
        WM_GETMINMAXINFO, WM_NCCREATE,   WM_NCCALCSIZE,        WM_CREATE,           WM_SIZE,
        WM_MOVE,          WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_ACTIVATEAPP,
        WM_NCACTIVATE,    WM_ACTIVATE,   WM_SETFOCUS,          WM_KILLFOCUS,        WM_CLOSE,
        WM_DESTROY,       WM_NCDESTROY,  WM_CAPTURECHANGED};
    return set;
}

std::string Flags(UINT f) {
    // Only the documented flags that say what happened; systems add private bits.
    std::string s;
    auto add = [&](UINT bit, const char* name) {
        if (f & bit)
            s += (s.empty() ? "" : "|") + std::string(name);
    };
    add(SWP_NOSIZE, "NOSIZE");
    add(SWP_NOMOVE, "NOMOVE");
    add(SWP_SHOWWINDOW, "SHOWWINDOW");
    add(SWP_HIDEWINDOW, "HIDEWINDOW");
    return s.empty() ? "0" : s;
}

// What a tracked message carries, with positions and sizes checked against the window's own
// state instead of printed (they depend on the screen and the frame's metrics).
std::string Details(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_NCCALCSIZE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
    case WM_SHOWWINDOW:
        return wp ? "TRUE" : "FALSE";
    case WM_ACTIVATE: {
        static const char* states[] = {"WA_INACTIVE", "WA_ACTIVE", "WA_CLICKACTIVE"};
        const WORD s = LOWORD(wp);
        return std::string(s < 3 ? states[s] : "?") + (HIWORD(wp) ? " minimized" : "") +
               " other=" + NameOf(HWND(lp));
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return "other=" + NameOf(HWND(wp));
    case WM_CAPTURECHANGED:
        return "new=" + NameOf(HWND(lp));
    case WM_SIZE: {
        RECT r;
        GetClientRect(h, &r);
        const bool same = LOWORD(lp) == r.right && HIWORD(lp) == r.bottom;
        return (wp == SIZE_RESTORED ? std::string("SIZE_RESTORED") : std::to_string(wp)) +
               (same ? " =client" : " !=client");
    }
    case WM_MOVE: {
        // A top-level window's client origin on the screen; a child's in its parent's client.
        POINT p = {0, 0};
        ClientToScreen(h, &p);
        if (HWND parent = GetParent(h))
            ScreenToClient(parent, &p);
        const bool same = GET_X_LPARAM(lp) == p.x && GET_Y_LPARAM(lp) == p.y;
        return same ? "=client-origin" : "!=client-origin";
    }
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
        // WINDOWPOS: hwnd, hwndInsertAfter, x, y, cx, cy, flags.
        struct Pos {
            HWND hwnd, after;
            int x, y, cx, cy;
            UINT flags;
        };
        return Flags(reinterpret_cast<const Pos*>(lp)->flags);
    }
    default:
        return "";
    }
}

LRESULT CALLBACK RecordingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // A new window's first message names it, so its creation messages say whose they are.
    if (!g_pending.empty() && !g_names.count(h)) {
        g_names[h] = g_pending;
        g_pending.clear();
    }
    if (Tracked().count(msg)) {
        std::string d = Details(h, msg, wp, lp);
        g_log.push_back(NameOf(h) + " " + MsgName(msg) + (d.empty() ? "" : " " + d));
    }
    LRESULT result = 0;
    if (g_hook && g_hook(h, msg, wp, lp, &result))
        return result;
    return DefWindowProcA(h, msg, wp, lp);
}

int AckCount() {
    FILE* f = std::fopen("conf-ack", "r");
    if (!f)
        return 0;
    int n = 0;
    for (int c; (c = std::fgetc(f)) != EOF;)
        n += c == '\n';
    std::fclose(f);
    return n;
}

} // namespace

void Begin(const char* name) {
    g_name = name;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY); // "\n", not "\r\n": the driver reads lines
#endif
    std::printf("# probe %s\n", name);
}

void Emit(const std::string& key, const std::string& value) {
    std::printf("%s %s\n", key.c_str(), value.c_str());
}

void Emit(const std::string& key, long long value) {
    Emit(key, std::to_string(value));
}

void EmitList(const std::string& key, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i)
        Emit(key + "." + std::to_string(i + 1), values[i]);
    Emit(key + ".count", (long long)values.size());
}

std::string Hex(unsigned long long v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%0*llX", digits, v);
    return buf;
}

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

std::string Yes(bool b) {
    return b ? "yes" : "no";
}

std::string MsgName(UINT msg) {
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
        {WM_MBUTTONUP, "WM_MBUTTONUP"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
    };
    auto it = names.find(msg);
    return it != names.end() ? it->second : Hex(msg, 4);
}

void Name(HWND h, const char* name) {
    g_names[h] = name;
}

std::string NameOf(HWND h) {
    if (!h)
        return "null";
    auto it = g_names.find(h);
    return it != g_names.end() ? it->second : "other";
}

const char* RecordingClass() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        wc.lpszClassName = "VelvixConformanceProbe";
        registered = RegisterClassA(&wc) != 0;
    }
    return "VelvixConformanceProbe";
}

std::vector<std::string>& Log() {
    return g_log;
}

void Track(UINT msg, bool on) {
    if (on)
        Tracked().insert(msg);
    else
        Tracked().erase(msg);
}

void SetHook(Hook hook) {
    g_hook = std::move(hook);
}

HWND MakeWindow(const char* name, DWORD style, int x, int y, int w, int h, HWND parent,
                DWORD exStyle) {
    const std::string title = "conf-" + g_name + "-" + name;
    g_pending = name;
    HWND hwnd = CreateWindowExA(exStyle, RecordingClass(), title.c_str(), style, x, y, w, h, parent,
                                parent ? reinterpret_cast<HMENU>(UINT_PTR(1)) : nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    g_pending.clear();
    if (hwnd)
        Name(hwnd, name);
    return hwnd;
}

void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        Pump();
        if (done())
            return true;
        if (GetTickCount() - start > DWORD(ms))
            return false;
        Sleep(2); // a poll interval, not a wait for anything in particular
    }
}

bool Contains(const std::vector<std::string>& log, const std::string& prefix) {
    for (const std::string& e : log)
        if (e.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

bool MovePointer(HWND h, int x, int y) {
    POINT p = {x, y};
    if (h)
        ClientToScreen(h, &p);
    return Drive("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y));
}

bool Drive(const std::string& args, int ms) {
    const int want = ++g_requests;
    std::printf("@ %s\n", args.c_str());
    return PumpUntil([&] { return AckCount() >= want; }, ms);
}

bool Ready(HWND h) {
    ShowWindow(h, SW_SHOW);
    UpdateWindow(h);
    char title[256] = {};
    GetWindowTextA(h, title, sizeof title);
    if (!Drive(std::string("ready ") + title, 20000))
        return false;
    return PumpUntil([&] { return GetFocus() == h; }, 5000);
}

} // namespace probe
