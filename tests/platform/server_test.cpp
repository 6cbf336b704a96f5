// server_test.cpp - the platform against a misbehaving or different X server: windows removed
// behind its back, a server that goes away, and a window manager (a child process of this
// program on a private server of its own each time).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "helpers.h"
#include "platform/win32.h"
#include "support/gl_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "xhelpers.h"

namespace {

// Waits up to `ms` until `test` holds, pumping messages meanwhile.
template <class F> bool PumpUntil(F test, int ms) {
    for (int i = 0; i < ms / 10; ++i) {
        ptest::Pump();
        if (test())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return test();
}

TEST(XErrors, WindowGoneBehindOurBackIsNoCrashNoNoiseAndDestroysIt) {
    if (ptest::IsChild())
        GTEST_SKIP();
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    velvix_test::ScopedGLWindow gl(32, 32);
    ASSERT_TRUE(gl.ok());
    ASSERT_TRUE(SetWindowTextA(gl.window(), "velvix doomed"));
    POINT p;
    GetCursorPos(&p);
    ::Window xid = ptest::FindByTitle(dpy, DefaultRootWindow(dpy), "velvix doomed");
    ASSERT_NE(xid, 0u);
    XDestroyWindow(dpy, xid);
    XSync(dpy, False);

    testing::internal::CaptureStderr();
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(gl.dc());
    SetWindowTextA(gl.window(), "still here");
    MoveWindow(gl.window(), 1, 1, 20, 20, TRUE);
    ShowWindow(gl.window(), SW_HIDE);
    ShowWindow(gl.window(), SW_SHOW);
    SetCapture(gl.window());
    ReleaseCapture();
    ptest::Pump();
    const std::string noise = testing::internal::GetCapturedStderr();
    EXPECT_EQ(noise, "");
    // Once the pump has seen the destruction, the window is destroyed for the program too, as
    // any destroyed window: a frame loop waiting for WM_DESTROY ends instead of drawing on.
    EXPECT_FALSE(IsWindow(gl.window()));
    EXPECT_FALSE(SwapBuffers(gl.dc()));
    XCloseDisplay(dpy);
    // ~ScopedGLWindow destroys the window and its context; that must pass quietly too.
}

// Any client may set the properties we read; items of the wrong size or type are not read as
// longs (AddressSanitizer sees the over-read they would be).
TEST(XErrors, MalformedPropertiesOfOtherClientsAreIgnored) {
    if (ptest::IsChild())
        GTEST_SKIP();
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    HWND h = ptest::MakeWindow(WS_POPUP | WS_VISIBLE, 10, 20, 120, 80, nullptr, "velvix extents");
    ASSERT_NE(h, nullptr);
    POINT p;
    GetCursorPos(&p);
    ::Window xid = ptest::FindByTitle(dpy, DefaultRootWindow(dpy), "velvix extents");
    ASSERT_NE(xid, 0u);

    // _NET_FRAME_EXTENTS (left, right, top, bottom) = 1, 2, 3, 4 in various shapes; only the
    // last, four 32-bit cardinals, is a frame. A frame keeps the window rectangle and takes
    // its room from the client area.
    const Atom extents = XInternAtom(dpy, "_NET_FRAME_EXTENTS", False);
    const unsigned char v8[4] = {1, 2, 3, 4};
    const short v16[4] = {1, 2, 3, 4};
    const long v32[4] = {1, 2, 3, 4};
    const struct {
        Atom type;
        int format;
        const void* data;
        SIZE client;
    } cases[] = {
        {XA_CARDINAL, 8, v8, {120, 80}},
        {XA_CARDINAL, 16, v16, {120, 80}},
        {XA_ATOM, 32, v32, {120, 80}},
        {XA_CARDINAL, 32, v32, {117, 73}},
    };
    for (const auto& c : cases) {
        XChangeProperty(dpy, xid, extents, c.type, c.format, PropModeReplace,
                        static_cast<const unsigned char*>(c.data), 4);
        XSync(dpy, False);
        GetCursorPos(&p); // the PropertyNotify is in
        ptest::Pump();
        RECT r = {}, cr = {};
        ASSERT_TRUE(GetWindowRect(h, &r));
        ASSERT_TRUE(GetClientRect(h, &cr));
        const std::string what =
            "format " + std::to_string(c.format) + ", type " + std::to_string(c.type);
        EXPECT_TRUE(r.left == 10 && r.top == 20 && r.right == 130 && r.bottom == 100) << what;
        EXPECT_EQ(cr.right, c.client.cx) << what;
        EXPECT_EQ(cr.bottom, c.client.cy) << what;
    }
    DestroyWindow(h);

    // A window-manager check of 8-bit items is no window manager: a new window still takes the
    // focus itself, as it does when none runs.
    const ::Window root = DefaultRootWindow(dpy);
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supported = XInternAtom(dpy, "_NET_SUPPORTED", False);
    XChangeProperty(dpy, root, check, XA_WINDOW, 8, PropModeReplace, v8, 1);
    XSync(dpy, False);
    HWND focused = ptest::MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == focused; }, 1000));
    DestroyWindow(focused);
    // Nor is a check naming a window that is gone, as a window manager that died leaves it.
    const ::Window gone = XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0);
    XChangeProperty(dpy, gone, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&gone), 1);
    XChangeProperty(dpy, root, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&gone), 1);
    XDestroyWindow(dpy, gone);
    XSync(dpy, False);
    focused = ptest::MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == focused; }, 1000));
    DestroyWindow(focused);
    // A real check with an 8-bit support list: a captioned window asks what is supported.
    XChangeProperty(dpy, root, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&root), 1);
    XChangeProperty(dpy, root, supported, XA_ATOM, 8, PropModeReplace, v8, 4);
    XSync(dpy, False);
    HWND framed = ptest::MakeWindow(WS_CAPTION | WS_VISIBLE, 0, 0, 50, 50);
    EXPECT_NE(framed, nullptr);
    DestroyWindow(framed);
    XDeleteProperty(dpy, root, check);
    XDeleteProperty(dpy, root, supported);
    XCloseDisplay(dpy);
}

// The child half of the next test: a program waiting for messages when the server vanishes.
TEST(ChildProcess, WaitsForMessages) {
    if (!ptest::IsChild())
        GTEST_SKIP() << "run by ServerLoss";
    HWND h = ptest::MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
    ASSERT_NE(h, nullptr);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0)
        DispatchMessageA(&m);
    std::printf("GetMessageA returned\n");
}

TEST(ServerLoss, ProgramEndsWithCodeThreeAndAMessage) {
    if (ptest::IsChild())
        GTEST_SKIP();
    ptest::Server server;
    ASSERT_TRUE(ptest::StartServer(&server));
    ptest::Child child = ptest::SpawnSelf("ChildProcess.WaitsForMessages", server.display);
    std::string out = ptest::ReadUntil(child, "ready", 20000);
    ASSERT_NE(out.find("ready"), std::string::npos) << out;
    ptest::StopServer(server);
    const int code = ptest::WaitChild(child, 10000, &out);
    EXPECT_EQ(code, 3) << out;
    EXPECT_NE(out.find("velvix: lost the connection to the X server"), std::string::npos) << out;
    EXPECT_EQ(out.find("GetMessageA returned"), std::string::npos);
}

// The child halves of WindowManager.UnderOpenbox, on a server where a window manager runs.
class UnderWindowManager : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!ptest::IsChild())
            return;
        dpy = XOpenDisplay(nullptr);
        const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
        for (int i = 0; i < 500 && !wmRunning(check); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    static void TearDownTestSuite() {
        if (dpy)
            XCloseDisplay(dpy);
        dpy = nullptr;
    }
    void SetUp() override {
        if (!ptest::IsChild())
            GTEST_SKIP() << "run by WindowManager.UnderOpenbox";
        ASSERT_NE(dpy, nullptr);
        ASSERT_TRUE(wmRunning(XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False)));
    }
    static bool wmRunning(Atom check) {
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type,
                           &format, &n, &after, &data);
        if (data)
            XFree(data);
        return n == 1;
    }
    // Our X window titled `title` (made by now: GetCursorPos is a round trip).
    static ::Window Find(const char* title) {
        POINT p;
        GetCursorPos(&p);
        return ptest::FindByTitle(dpy, DefaultRootWindow(dpy), title);
    }
    static Display* dpy;
};
Display* UnderWindowManager::dpy = nullptr;

TEST_F(UnderWindowManager, FramedAndFullScreenWindows) {
    // A captioned window's outer size is what was asked for; the frame comes off the client.
    HWND h = ptest::MakeWindow(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 10, 10, 800,
                               600, nullptr, "velvix framed");
    ASSERT_NE(h, nullptr);
    RECT r = {}, c = {};
    PumpUntil(
        [&] {
            GetWindowRect(h, &r);
            return r.right - r.left == 800 && r.bottom - r.top == 600;
        },
        2000);
    GetClientRect(h, &c);
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 600);
    EXPECT_LT(c.bottom, 600) << "the title bar is not client area";
    EXPECT_GT(c.bottom, 400);
    // Not resizable: equal minimum and maximum size hints.
    ::Window xid = ptest::FindByTitle(dpy, DefaultRootWindow(dpy), "velvix framed");
    ASSERT_NE(xid, 0u);
    XSizeHints hints = {};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(dpy, xid, &hints, &supplied));
    EXPECT_EQ(hints.min_width, hints.max_width);
    EXPECT_EQ(hints.min_height, hints.max_height);
    EXPECT_EQ(hints.max_width, c.right);
    DestroyWindow(h);

    // A pop-up over the whole monitor asks the window manager for full screen.
    HWND fs = ptest::MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                GetSystemMetrics(SM_CYSCREEN), nullptr, "velvix full");
    ASSERT_NE(fs, nullptr);
    PumpUntil([] { return false; }, 300);
    xid = ptest::FindByTitle(dpy, DefaultRootWindow(dpy), "velvix full");
    ASSERT_NE(xid, 0u);
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(dpy, xid, XInternAtom(dpy, "_NET_WM_STATE", False), 0, 16, False, XA_ATOM,
                       &type, &format, &n, &after, &data);
    bool full = false;
    for (unsigned long i = 0; i < n; ++i)
        full = full || reinterpret_cast<Atom*>(data)[i] ==
                           XInternAtom(dpy, "_NET_WM_STATE_FULLSCREEN", False);
    if (data)
        XFree(data);
    EXPECT_TRUE(full);
    GetWindowRect(fs, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 1024);
    EXPECT_EQ(r.bottom, 768);
    EXPECT_EQ(GetForegroundWindow(), fs) << "a mapped window gets the focus";
    DestroyWindow(fs);
}

// The frame's extents as the window manager published them on `xid` (left, top, right,
// bottom); false until it has.
bool FrameOf(Display* dpy, ::Window xid, long out[4]) {
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(dpy, xid, XInternAtom(dpy, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                       XA_CARDINAL, &type, &format, &n, &after, &data);
    const bool ok = data && format == 32 && n == 4;
    if (ok) {
        const long* f = reinterpret_cast<long*>(data);
        out[0] = f[0], out[1] = f[2], out[2] = f[1], out[3] = f[3];
    }
    if (data)
        XFree(data);
    return ok;
}

TEST_F(UnderWindowManager, FirstSizeComesInsideCreationAndNoneIsSpurious) {
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    for (const char* title : {"velvix first", "velvix second"}) {
        SCOPED_TRACE(title);
        ptest::Log().clear();
        HWND h = ptest::MakeWindow(style, 20, 30, 640, 480, nullptr, title);
        ASSERT_NE(h, nullptr);
        EXPECT_GE(ptest::Only(ptest::Log(), WM_SIZE).size(), 1u) << "inside CreateWindowExA";
        // Wait for the frame the window manager reports, and for our client area to follow.
        const ::Window xid = Find(title);
        ASSERT_NE(xid, 0u);
        long f[4] = {};
        RECT c = {}, r = {};
        ASSERT_TRUE(PumpUntil(
            [&] {
                GetClientRect(h, &c);
                return FrameOf(dpy, xid, f) && (f[0] || f[1]) && c.right == 640 - f[0] - f[2] &&
                       c.bottom == 480 - f[1] - f[3];
            },
            5000))
            << c.right << "x" << c.bottom;
        GetWindowRect(h, &r);
        EXPECT_EQ(r.right - r.left, 640);
        EXPECT_EQ(r.bottom - r.top, 480);
        const auto sizes = ptest::Only(ptest::Log(), WM_SIZE);
        for (size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_NE(sizes[i].lp, MAKELPARAM(640, 480)) << "never the outer size";
            if (i > 0) {
                EXPECT_NE(sizes[i].lp, sizes[i - 1].lp) << "each one a change";
            }
        }
        EXPECT_EQ(sizes.back().lp, MAKELPARAM(c.right, c.bottom));
        // The second window of the kind starts with the frame the first one got: its first
        // size is its last.
        if (std::string(title) == "velvix second") {
            EXPECT_EQ(sizes.size(), 1u);
        }
        DestroyWindow(h);
    }
}

TEST_F(UnderWindowManager, RectanglesFollowTheStyleWhoeverDrawsTheFrame) {
    // Undecorated windows get no frame from the window manager: their borders are ours. A
    // captioned one is framed by the window manager, whose frame is the non-client area.
    const struct {
        const char* title;
        DWORD style;
        bool wmFrame;
        RECT inset; // ours, when the window manager draws nothing
    } cases[] = {
        {"velvix plain", WS_POPUP, false, {0, 0, 0, 0}},
        {"velvix bordered", WS_POPUP | WS_BORDER, false, {1, 1, 1, 1}},
        {"velvix dialog", WS_POPUP | WS_DLGFRAME, false, {3, 3, 3, 3}},
        {"velvix captioned", WS_POPUP | WS_CAPTION | WS_SYSMENU, true, {}},
        {"velvix sizable", WS_OVERLAPPEDWINDOW, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        HWND h = ptest::MakeWindow(c.style | WS_VISIBLE, 50, 60, 300, 200, nullptr, c.title);
        ASSERT_NE(h, nullptr);
        const ::Window xid = Find(c.title);
        ASSERT_NE(xid, 0u);
        long f[4] = {};
        RECT in = c.inset;
        RECT r = {}, cl = {};
        POINT o = {0, 0}, server = {0, 0};
        // Until the window manager has published its frame and placed the window, and we have
        // followed both: where the server has the client-area window (the outer window's only
        // child) is where we say it is.
        const bool settled = PumpUntil(
            [&] {
                if (c.wmFrame) {
                    if (!FrameOf(dpy, xid, f) || !(f[0] || f[1]))
                        return false;
                    in = RECT{LONG(f[0]), LONG(f[1]), LONG(f[2]), LONG(f[3])};
                }
                GetWindowRect(h, &r);
                GetClientRect(h, &cl);
                o = POINT{0, 0};
                ClientToScreen(h, &o);
                ::Window root, parent, *kids = nullptr, child;
                unsigned n = 0;
                int sx = -1, sy = -1;
                if (XQueryTree(dpy, xid, &root, &parent, &kids, &n) && n == 1)
                    XTranslateCoordinates(dpy, kids[0], root, 0, 0, &sx, &sy, &child);
                if (kids)
                    XFree(kids);
                server = POINT{sx, sy};
                return cl.right == 300 - in.left - in.right &&
                       cl.bottom == 200 - in.top - in.bottom && r.left == 50 && r.top == 60 &&
                       server.x == o.x && server.y == o.y;
            },
            5000);
        EXPECT_TRUE(settled) << "client " << cl.right << "x" << cl.bottom << " at " << o.x << ","
                             << o.y << ", the server's at " << server.x << "," << server.y
                             << "; window at " << r.left << "," << r.top;
        EXPECT_EQ(r.right - r.left, 300);
        EXPECT_EQ(r.bottom - r.top, 200);
        EXPECT_EQ(o.x, 50 + in.left);
        EXPECT_EQ(o.y, 60 + in.top);
        DestroyWindow(h);
    }
}

TEST_F(UnderWindowManager, MinimisedWindowIsRestoredAndHiddenOneWithdrawn) {
    HWND h = ptest::MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                               "velvix iconic");
    ASSERT_NE(h, nullptr);
    const ::Window xid = Find("velvix iconic");
    ASSERT_NE(xid, 0u);
    auto mapState = [&] {
        XWindowAttributes a;
        return XGetWindowAttributes(dpy, xid, &a) ? a.map_state : -1;
    };
    // WM_STATE as the window manager keeps it; withdrawn when it has none.
    auto wmState = [&] {
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char* data = nullptr;
        const Atom prop = XInternAtom(dpy, "WM_STATE", False);
        XGetWindowProperty(dpy, xid, prop, 0, 2, False, prop, &type, &format, &n, &after, &data);
        const long state = data && format == 32 && n >= 1 ? *reinterpret_cast<long*>(data) : 0;
        if (data)
            XFree(data);
        return state;
    };
    ASSERT_TRUE(PumpUntil([&] { return mapState() == IsViewable; }, 2000));

    ShowWindow(h, SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return mapState() == IsUnmapped; }, 2000));
    EXPECT_TRUE(IsIconic(h));
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsIconic(h)) << "restored when ShowWindow returns";
    // The window manager maps the window, then says so in WM_STATE.
    EXPECT_TRUE(
        PumpUntil([&] { return mapState() == IsViewable && wmState() == NormalState; }, 2000));
    EXPECT_FALSE(IsIconic(h)) << "older unmap events do not make it minimised again";

    // Hiding a minimised window takes it off the window manager's hands altogether.
    ShowWindow(h, SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return wmState() == IconicState; }, 2000));
    ShowWindow(h, SW_HIDE);
    EXPECT_TRUE(PumpUntil([&] { return wmState() == WithdrawnState; }, 2000));
    DestroyWindow(h);
}

TEST_F(UnderWindowManager, MovesKeepTheOuterPositionAsked) {
    HWND h = ptest::MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                               "velvix moved");
    ASSERT_NE(h, nullptr);
    RECT r = {};
    auto becomes = [&](RECT want) {
        return PumpUntil(
            [&] {
                GetWindowRect(h, &r);
                return r.left == want.left && r.top == want.top && r.right == want.right &&
                       r.bottom == want.bottom;
            },
            2000);
    };
    auto text = [&] {
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
               std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
    };
    ASSERT_TRUE(becomes({100, 100, 500, 400})) << text();
    // Each resize in place leaves the frame where it was (no drift by the frame size).
    for (int i = 0; i < 3; ++i) {
        const int width = 420 + 10 * i;
        ASSERT_TRUE(SetWindowPos(h, nullptr, 0, 0, width, 320, SWP_NOMOVE | SWP_NOZORDER));
        EXPECT_TRUE(becomes({100, 100, 100 + width, 420})) << "resize " << i << ": " << text();
    }
    ASSERT_TRUE(MoveWindow(h, 50, 60, 400, 300, TRUE));
    EXPECT_TRUE(becomes({50, 60, 450, 360})) << text();
    DestroyWindow(h);
}

TEST(WindowManager, UnderOpenbox) {
    if (ptest::IsChild())
        GTEST_SKIP();
    if (system("command -v openbox >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no openbox installed";
    ptest::Server server;
    ASSERT_TRUE(ptest::StartServer(&server));
    const pid_t wm = fork();
    if (wm == 0) {
        const std::string d = ":" + std::to_string(server.display);
        setenv("DISPLAY", d.c_str(), 1);
        freopen("/dev/null", "w", stderr);
        freopen("/dev/null", "w", stdout);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    ptest::Child child = ptest::SpawnSelf("UnderWindowManager.*", server.display);
    std::string out;
    const int code = ptest::WaitChild(child, 60000, &out);
    EXPECT_EQ(code, 0) << out;
    for (const char* test :
         {"FramedAndFullScreenWindows", "FirstSizeComesInsideCreationAndNoneIsSpurious",
          "RectanglesFollowTheStyleWhoeverDrawsTheFrame",
          "MinimisedWindowIsRestoredAndHiddenOneWithdrawn", "MovesKeepTheOuterPositionAsked"})
        EXPECT_NE(out.find(std::string("[       OK ] UnderWindowManager.") + test),
                  std::string::npos)
            << out;
    kill(wm, SIGTERM);
    waitpid(wm, nullptr, 0);
    ptest::StopServer(server);
}

} // namespace
