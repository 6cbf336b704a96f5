// nonclient_test.cpp - the non-client model on a server without a window manager: client and
// window rectangles per style (AdjustWindowRectEx gives the window back for the client), the
// messages of creating, showing, hiding, moving and destroying windows in the platform's order
// and with its values, hit testing, and window regions in window coordinates.
#include <gtest/gtest.h>

#include "helpers.h"
#include "platform/win32.h"

// X last: its macros (None, Bool...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include "xhelpers.h"

namespace {

using ptest::Log;
using ptest::Step;
using ptest::Story;

bool Equal(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

TEST(NonClient, RectanglesFollowTheStyle) {
    if (ptest::IsChild())
        GTEST_SKIP() << "runs on the plain server only";
    HWND parent = ptest::MakeWindow(WS_POPUP | WS_VISIBLE, 300, 200, 400, 300);
    ASSERT_NE(parent, nullptr);
    const struct {
        const char* name;
        DWORD style, exStyle;
        RECT inset; // left, top, right, bottom thickness
    } cases[] = {
        {"pop-up", WS_POPUP, 0, {0, 0, 0, 0}},
        {"border", WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
        {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, {3, 3, 3, 3}},
        {"caption", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {3, 19, 3, 3}},
        {"sizable", WS_OVERLAPPEDWINDOW, 0, {4, 20, 4, 4}},
        {"overlapped has a caption anyway", WS_OVERLAPPED, 0, {3, 19, 3, 3}},
        {"child with border", WS_CHILD | WS_BORDER, 0, {1, 1, 1, 1}},
        {"child with client edge", WS_CHILD, WS_EX_CLIENTEDGE, {2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool child = c.style & WS_CHILD;
        HWND h = CreateWindowExA(c.exStyle, ptest::RecordingClass(), "", c.style | WS_VISIBLE, 10,
                                 20, 200, 100, child ? parent : nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        const POINT at = child ? POINT{310, 220} : POINT{10, 20};
        RECT w = {}, cl = {};
        ASSERT_TRUE(GetWindowRect(h, &w));
        ASSERT_TRUE(GetClientRect(h, &cl));
        EXPECT_TRUE(Equal(w, RECT{at.x, at.y, at.x + 200, at.y + 100})) << Text(w);
        EXPECT_EQ(cl.right, 200 - c.inset.left - c.inset.right);
        EXPECT_EQ(cl.bottom, 100 - c.inset.top - c.inset.bottom);
        POINT p = {0, 0};
        ASSERT_TRUE(ClientToScreen(h, &p));
        EXPECT_EQ(p.x, at.x + c.inset.left);
        EXPECT_EQ(p.y, at.y + c.inset.top);
        ASSERT_TRUE(ScreenToClient(h, &p));
        EXPECT_TRUE(p.x == 0 && p.y == 0);
        // AdjustWindowRectEx documents that it does not know WS_OVERLAPPED's implied caption.
        if (c.style != WS_OVERLAPPED) {
            RECT a = cl;
            ASSERT_TRUE(AdjustWindowRectEx(&a, c.style, FALSE, c.exStyle));
            EXPECT_TRUE(Equal(a, RECT{-c.inset.left, -c.inset.top, cl.right + c.inset.right,
                                      cl.bottom + c.inset.bottom}))
                << Text(a);
        }
        DestroyWindow(h);
    }
    DestroyWindow(parent);

    // The metrics say the same, and a menu row adds SM_CYMENU.
    EXPECT_EQ(GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CXSIZEFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    RECT m = {0, 0, 100, 50};
    AdjustWindowRect(&m, WS_POPUP | WS_CAPTION, TRUE);
    EXPECT_EQ(m.top, -19 - GetSystemMetrics(SM_CYMENU));

    // The full-screen pop-up with a border covers the monitor with its window rectangle.
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    HWND fs = ptest::MakeWindow(WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, sw, sh);
    RECT w = {}, cl = {};
    GetWindowRect(fs, &w);
    GetClientRect(fs, &cl);
    EXPECT_TRUE(Equal(w, RECT{0, 0, sw, sh})) << Text(w);
    EXPECT_TRUE(cl.right == sw - 2 && cl.bottom == sh - 2);
    DestroyWindow(fs);
    ptest::Drain();
}

// Each test starts with one visible, active window, the anchor, so activation always has
// somewhere to come from and go to.
class Sequences : public ::testing::Test {
protected:
    void SetUp() override {
        if (ptest::IsChild())
            GTEST_SKIP() << "runs on the plain server only";
        anchor = ptest::MakeWindow(WS_POPUP | WS_VISIBLE, 700, 500, 60, 40, nullptr, "anchor");
        ASSERT_NE(anchor, nullptr);
        SetActiveWindow(anchor);
        Settle();
        ASSERT_EQ(GetActiveWindow(), anchor);
        ASSERT_EQ(GetFocus(), anchor);
        Log().clear();
    }
    void TearDown() override {
        DestroyWindow(anchor);
        ptest::Drain();
    }
    // Every event the server sent for what was done so far is in and handled.
    static void Settle() {
        POINT p;
        GetCursorPos(&p);
        ptest::Drain();
    }
    static const ptest::Seen* Find(HWND h, UINT msg) { return ptest::Find(Log(), h, msg); }
    HWND anchor = nullptr;
};

TEST_F(Sequences, CreationSendsSizeAndPlaceBeforeReturning) {
    // A hidden overlapped window: asked for its limits first, then the client rectangle, and
    // its first WM_SIZE and WM_MOVE come before CreateWindowExA returns.
    HWND a = ptest::MakeWindow(WS_OVERLAPPEDWINDOW, 10, 20, 200, 100);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Story(Log()), (std::vector<Step>{{a, WM_GETMINMAXINFO},
                                               {a, WM_NCCREATE},
                                               {a, WM_NCCALCSIZE},
                                               {a, WM_CREATE},
                                               {a, WM_SIZE},
                                               {a, WM_MOVE}}));
    ASSERT_TRUE(Find(a, WM_NCCALCSIZE) && Find(a, WM_SIZE) && Find(a, WM_MOVE));
    EXPECT_EQ(Find(a, WM_NCCALCSIZE)->wp, 0u);
    EXPECT_TRUE(Equal(Find(a, WM_NCCALCSIZE)->rect, RECT{10, 20, 210, 120}));
    EXPECT_EQ(Find(a, WM_SIZE)->wp, WPARAM(SIZE_RESTORED));
    EXPECT_EQ(Find(a, WM_SIZE)->lp, MAKELPARAM(192, 76));
    EXPECT_EQ(Find(a, WM_MOVE)->lp, MAKELPARAM(14, 40)) << "the client area's origin";

    // A visible pop-up is shown and activated inside the call, the anchor deactivated.
    Log().clear();
    HWND b = ptest::MakeWindow(WS_POPUP | WS_VISIBLE, 30, 40, 120, 80);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Story(Log()), (std::vector<Step>{{b, WM_NCCREATE},
                                               {b, WM_NCCALCSIZE},
                                               {b, WM_CREATE},
                                               {b, WM_SIZE},
                                               {b, WM_MOVE},
                                               {b, WM_SHOWWINDOW},
                                               {b, WM_WINDOWPOSCHANGING},
                                               {anchor, WM_NCACTIVATE},
                                               {anchor, WM_ACTIVATE},
                                               {b, WM_NCACTIVATE},
                                               {b, WM_ACTIVATE},
                                               {anchor, WM_KILLFOCUS},
                                               {b, WM_SETFOCUS},
                                               {b, WM_NCPAINT},
                                               {b, WM_ERASEBKGND},
                                               {b, WM_WINDOWPOSCHANGED}}));
    ASSERT_TRUE(Find(anchor, WM_ACTIVATE) && Find(b, WM_ACTIVATE) && Find(b, WM_SETFOCUS));
    EXPECT_EQ(Find(anchor, WM_ACTIVATE)->wp, WPARAM(WA_INACTIVE));
    EXPECT_EQ(Find(anchor, WM_ACTIVATE)->lp, LPARAM(b));
    EXPECT_EQ(Find(b, WM_ACTIVATE)->wp, WPARAM(WA_ACTIVE));
    EXPECT_EQ(Find(b, WM_ACTIVATE)->lp, LPARAM(anchor));
    EXPECT_EQ(Find(b, WM_SETFOCUS)->wp, WPARAM(anchor));
    EXPECT_EQ(Find(b, WM_SHOWWINDOW)->wp, WPARAM(TRUE));
    EXPECT_TRUE(Find(b, WM_WINDOWPOSCHANGED)->flags & SWP_SHOWWINDOW);
    EXPECT_TRUE(Equal(Find(b, WM_WINDOWPOSCHANGED)->rect, RECT{30, 40, 150, 120}));
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetForegroundWindow(), b);

    // A visible child is shown without any activation.
    Log().clear();
    HWND c = ptest::MakeWindow(WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 6, 40, 30, b);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Story(Log()), (std::vector<Step>{{c, WM_NCCREATE},
                                               {c, WM_NCCALCSIZE},
                                               {c, WM_CREATE},
                                               {c, WM_SIZE},
                                               {c, WM_MOVE},
                                               {b, WM_PARENTNOTIFY},
                                               {c, WM_SHOWWINDOW},
                                               {c, WM_WINDOWPOSCHANGING},
                                               {c, WM_NCPAINT},
                                               {c, WM_ERASEBKGND},
                                               {c, WM_WINDOWPOSCHANGED}}));
    EXPECT_EQ(Find(c, WM_SIZE)->lp, MAKELPARAM(38, 28));
    EXPECT_EQ(Find(c, WM_MOVE)->lp, MAKELPARAM(6, 7)) << "in the parent's client coordinates";
    EXPECT_EQ(Find(b, WM_PARENTNOTIFY)->wp, WPARAM(WM_CREATE));
    EXPECT_EQ(Find(b, WM_PARENTNOTIFY)->lp, LPARAM(c));
    EXPECT_EQ(GetActiveWindow(), b);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(Sequences, ShowingTwiceSendsNothingAndPaintsNothing) {
    HWND a = ptest::MakeWindow(WS_POPUP, 10, 20, 100, 80);
    ASSERT_NE(a, nullptr);
    ShowWindow(a, SW_SHOW);
    Settle(); // paints what showing made invalid
    Log().clear();
    EXPECT_TRUE(ShowWindow(a, SW_SHOW));
    EXPECT_TRUE(Story(Log()).empty());
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, a, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "no paint queued";

    // SW_SHOWNORMAL is documented to send no WM_SHOWWINDOW; the rest of showing is the same.
    HWND b = ptest::MakeWindow(WS_POPUP, 10, 20, 100, 80);
    Log().clear();
    ShowWindow(b, SW_SHOWNORMAL);
    EXPECT_EQ(ptest::Only(Log(), WM_SHOWWINDOW).size(), 0u);
    EXPECT_EQ(ptest::Only(Log(), WM_WINDOWPOSCHANGED).size(), 1u);
    EXPECT_EQ(GetActiveWindow(), b);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(Sequences, HidingAndDestroyingDeactivateFirst) {
    HWND a = ptest::MakeWindow(WS_POPUP | WS_VISIBLE, 10, 20, 100, 80);
    HWND child = ptest::MakeWindow(WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, a);
    ASSERT_TRUE(a && child);
    SetFocus(child);
    Log().clear();
    // Hiding the active window hands activation to the other visible window.
    ShowWindow(a, SW_HIDE);
    EXPECT_EQ(Story(Log()), (std::vector<Step>{{a, WM_SHOWWINDOW},
                                               {a, WM_WINDOWPOSCHANGING},
                                               {a, WM_WINDOWPOSCHANGED},
                                               {a, WM_NCACTIVATE},
                                               {a, WM_ACTIVATE},
                                               {anchor, WM_NCACTIVATE},
                                               {anchor, WM_ACTIVATE},
                                               {child, WM_KILLFOCUS},
                                               {anchor, WM_SETFOCUS}}));
    EXPECT_EQ(Find(a, WM_SHOWWINDOW)->wp, WPARAM(FALSE));
    EXPECT_TRUE(Find(a, WM_WINDOWPOSCHANGED)->flags & SWP_HIDEWINDOW);
    EXPECT_EQ(GetActiveWindow(), anchor);

    // A child destroyed on its own tells its parent first, then hides as ShowWindow hides it,
    // handing the focus back to the parent.
    ShowWindow(a, SW_SHOW);
    HWND doomed = ptest::MakeWindow(WS_CHILD | WS_VISIBLE, 30, 5, 20, 20, a, "", 9);
    SetFocus(doomed);
    Log().clear();
    EXPECT_TRUE(DestroyWindow(doomed));
    EXPECT_EQ(Story(Log()), (std::vector<Step>{{a, WM_PARENTNOTIFY},
                                               {doomed, WM_SHOWWINDOW},
                                               {doomed, WM_WINDOWPOSCHANGING},
                                               {doomed, WM_WINDOWPOSCHANGED},
                                               {doomed, WM_KILLFOCUS},
                                               {a, WM_SETFOCUS},
                                               {doomed, WM_DESTROY},
                                               {doomed, WM_NCDESTROY}}));
    EXPECT_EQ(Find(a, WM_PARENTNOTIFY)->wp, MAKEWPARAM(WM_DESTROY, 9));

    // Destroying a visible, active window whose child has the focus: hidden, deactivated, the
    // focus gone, and only then WM_DESTROY and WM_NCDESTROY.
    SetFocus(child);
    Log().clear();
    EXPECT_TRUE(DestroyWindow(a));
    EXPECT_EQ(Story(Log()), (std::vector<Step>{{a, WM_WINDOWPOSCHANGING},
                                               {a, WM_WINDOWPOSCHANGED},
                                               {a, WM_NCACTIVATE},
                                               {a, WM_ACTIVATE},
                                               {anchor, WM_NCACTIVATE},
                                               {anchor, WM_ACTIVATE},
                                               {child, WM_KILLFOCUS},
                                               {anchor, WM_SETFOCUS},
                                               {a, WM_DESTROY},
                                               {child, WM_DESTROY},
                                               {child, WM_NCDESTROY},
                                               {a, WM_NCDESTROY}}));
    EXPECT_EQ(GetFocus(), anchor);

    // The last window going leaves the program inactive: WM_ACTIVATEAPP tells it.
    Log().clear();
    DestroyWindow(anchor);
    EXPECT_EQ(Story(Log()), (std::vector<Step>{{anchor, WM_WINDOWPOSCHANGING},
                                               {anchor, WM_WINDOWPOSCHANGED},
                                               {anchor, WM_NCACTIVATE},
                                               {anchor, WM_ACTIVATE},
                                               {anchor, WM_ACTIVATEAPP},
                                               {anchor, WM_KILLFOCUS},
                                               {anchor, WM_DESTROY},
                                               {anchor, WM_NCDESTROY}}));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Sequences, MovingAndSizingSendPositionMessagesWithClientValues) {
    HWND a = ptest::MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 200, 100);
    ASSERT_NE(a, nullptr);
    Log().clear();
    ASSERT_TRUE(MoveWindow(a, 50, 60, 300, 200, TRUE));
    EXPECT_EQ(Story(Log()), (std::vector<Step>{{a, WM_WINDOWPOSCHANGING},
                                               {a, WM_GETMINMAXINFO},
                                               {a, WM_NCCALCSIZE},
                                               {a, WM_NCPAINT},
                                               {a, WM_WINDOWPOSCHANGED},
                                               {a, WM_MOVE},
                                               {a, WM_SIZE}}));
    EXPECT_EQ(Find(a, WM_NCCALCSIZE)->wp, WPARAM(TRUE));
    EXPECT_TRUE(Equal(Find(a, WM_NCCALCSIZE)->rect, RECT{50, 60, 350, 260}));
    EXPECT_EQ(Find(a, WM_MOVE)->lp, MAKELPARAM(54, 80));
    EXPECT_EQ(Find(a, WM_SIZE)->lp, MAKELPARAM(292, 176));

    // A move alone: no new client size, so no WM_NCCALCSIZE and no WM_SIZE.
    Log().clear();
    ASSERT_TRUE(SetWindowPos(a, nullptr, 70, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_EQ(
        Story(Log()),
        (std::vector<Step>{{a, WM_WINDOWPOSCHANGING}, {a, WM_WINDOWPOSCHANGED}, {a, WM_MOVE}}));
    EXPECT_EQ(Find(a, WM_MOVE)->lp, MAKELPARAM(74, 100));

    // The limits WM_GETMINMAXINFO gives hold.
    RECT r;
    MoveWindow(a, 0, 0, 20, 5000, FALSE);
    GetWindowRect(a, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMAXTRACK));
    DestroyWindow(a);
}

TEST(NonClient, HitTestingFindsThePartsOfTheWindow) {
    if (ptest::IsChild())
        GTEST_SKIP() << "runs on the plain server only";
    // Window rectangles (100, 100)-(300, 200).
    HWND fixed = ptest::MakeWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 100, 200, 100);
    HWND sizable = ptest::MakeWindow(WS_OVERLAPPEDWINDOW, 100, 100, 200, 100);
    ASSERT_TRUE(fixed && sizable);
    const struct {
        HWND h;
        int x, y;
        LRESULT hit;
    } cases[] = {
        {fixed, 150, 150, HTCLIENT},        {fixed, 150, 110, HTCAPTION},
        {fixed, 101, 150, HTBORDER},        {fixed, 150, 198, HTBORDER},
        {fixed, 99, 150, HTNOWHERE},        {sizable, 101, 150, HTLEFT},
        {sizable, 298, 150, HTRIGHT},       {sizable, 150, 101, HTTOP},
        {sizable, 150, 198, HTBOTTOM},      {sizable, 101, 101, HTTOPLEFT},
        {sizable, 299, 199, HTBOTTOMRIGHT}, {sizable, 150, 110, HTCAPTION},
        {sizable, 150, 130, HTCLIENT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageA(c.h, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit)
            << (c.h == fixed ? "fixed" : "sizable") << " at " << c.x << "," << c.y;
    DestroyWindow(fixed);
    DestroyWindow(sizable);
}

TEST(NonClient, WindowRegionIsInWindowCoordinates) {
    if (ptest::IsChild())
        GTEST_SKIP() << "runs on the plain server only";
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    HWND h = ptest::MakeWindow(WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 200, 100, nullptr,
                               "velvix shaped");
    ASSERT_NE(h, nullptr);
    // The caption's corner: (0, 0) of the window rectangle, above and left of the client area.
    ASSERT_EQ(SetWindowRgn(h, CreateRectRgn(0, 0, 30, 10), FALSE), 1);
    POINT p;
    GetCursorPos(&p);
    const ::Window xid = ptest::FindByTitle(dpy, DefaultRootWindow(dpy), "velvix shaped");
    ASSERT_NE(xid, 0u);
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(dpy, xid, ShapeBounding, &count, &ordering);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(rects[0].x, 0);
    EXPECT_EQ(rects[0].y, 0);
    EXPECT_EQ(rects[0].width, 30);
    EXPECT_EQ(rects[0].height, 10);
    XFree(rects);
    DestroyWindow(h);
    XCloseDisplay(dpy);
}

} // namespace
