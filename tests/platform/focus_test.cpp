// focus_test.cpp - a newly shown top-level window is the active one, also without a window
// manager (the test servers have none): the second window takes the focus from the first, and
// keeps it after the first is gone. A child given the focus keeps it while its top-level has
// the X focus, and hears WM_KILLFOCUS when the top-level loses it. Activation and focus changes
// send their messages inside the call that makes them, and another program taking the
// keyboard deactivates the program.
#include <gtest/gtest.h>

#include "helpers.h"
#include "platform/win32.h"

namespace {

LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

HWND Make(const char* title) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "FocusTest";
    RegisterClassA(&wc); // fails harmlessly the second time
    return CreateWindowExA(0, "FocusTest", title, WS_POPUP | WS_VISIBLE, 10, 10, 100, 80, nullptr,
                           nullptr, nullptr, nullptr);
}

// Pumps messages until `w` is the foreground window or a second has passed.
bool BecomesForeground(HWND w) {
    const DWORD end = GetTickCount() + 1000;
    MSG m;
    while (GetTickCount() < end) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&m);
        if (GetForegroundWindow() == w)
            return true;
        Sleep(10);
    }
    return false;
}

} // namespace

TEST(Focus, ANewlyShownWindowIsTheActiveOne) {
    HWND first = Make("first");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(BecomesForeground(first));
    HWND second = Make("second");
    EXPECT_TRUE(BecomesForeground(second));
    DestroyWindow(first);
    EXPECT_TRUE(BecomesForeground(second));
    DestroyWindow(second);
}

TEST(Focus, AChildKeepsTheFocusUntilItsTopLevelLosesIt) {
    // SetFocus(child) before the top-level's own FocusIn (from being shown) has come in.
    HWND top = Make("top");
    HWND child = ptest::MakeWindow(WS_CHILD | WS_VISIBLE, 5, 5, 40, 30, top);
    ASSERT_TRUE(top && child);
    SetFocus(child);
    EXPECT_TRUE(BecomesForeground(top));
    POINT p;
    GetCursorPos(&p); // a round trip: every focus event the server sent is in
    ptest::Pump();
    EXPECT_EQ(GetFocus(), child);

    ptest::Log().clear();
    HWND other = Make("other"); // takes the X focus from `top`
    EXPECT_TRUE(BecomesForeground(other));
    const auto kills = ptest::Only(ptest::Log(), WM_KILLFOCUS);
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].hwnd, child);
    EXPECT_EQ(GetFocus(), other);
    DestroyWindow(other);
    DestroyWindow(top);
}

namespace {

using ptest::Log;
using ptest::Step;
using ptest::Story;

const ptest::Seen* Find(HWND h, UINT msg) {
    return ptest::Find(Log(), h, msg);
}

} // namespace

TEST(Focus, ChangesAreAnnouncedInsideTheCallThatMakesThem) {
    HWND a = ptest::MakeWindow(WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
    HWND b = ptest::MakeWindow(WS_POPUP | WS_VISIBLE, 200, 10, 100, 80);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(GetActiveWindow(), b);

    // SetFocus on a window of an inactive top-level activates it first.
    Log().clear();
    EXPECT_EQ(SetFocus(a), b);
    EXPECT_EQ(Story(Log()), (std::vector<Step>{{b, WM_NCACTIVATE},
                                               {b, WM_ACTIVATE},
                                               {a, WM_NCACTIVATE},
                                               {a, WM_ACTIVATE},
                                               {b, WM_KILLFOCUS},
                                               {a, WM_SETFOCUS}}));
    EXPECT_EQ(Find(b, WM_KILLFOCUS)->wp, WPARAM(a));
    EXPECT_EQ(Find(a, WM_SETFOCUS)->wp, WPARAM(b));
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(GetForegroundWindow(), a);

    // SetFocus(NULL): the keyboard goes nowhere, the window stays active.
    Log().clear();
    EXPECT_EQ(SetFocus(nullptr), a);
    EXPECT_EQ(Story(Log()), (std::vector<Step>{{a, WM_KILLFOCUS}}));
    EXPECT_EQ(Find(a, WM_KILLFOCUS)->wp, 0u);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), a);

    // SetActiveWindow: the activated window takes the focus (there is none to kill).
    Log().clear();
    EXPECT_EQ(SetActiveWindow(b), a);
    EXPECT_EQ(Story(Log()), (std::vector<Step>{{a, WM_NCACTIVATE},
                                               {a, WM_ACTIVATE},
                                               {b, WM_NCACTIVATE},
                                               {b, WM_ACTIVATE},
                                               {b, WM_SETFOCUS}}));
    EXPECT_EQ(Find(a, WM_NCACTIVATE)->wp, WPARAM(FALSE));
    EXPECT_EQ(Find(b, WM_ACTIVATE)->lp, LPARAM(a));
    EXPECT_EQ(Find(b, WM_SETFOCUS)->wp, 0u);
    EXPECT_TRUE(SetForegroundWindow(a));
    EXPECT_EQ(GetActiveWindow(), a);
    DestroyWindow(a);
    DestroyWindow(b);
    ptest::Drain();
}

// X last: its macros would break the headers above.
#include <X11/Xlib.h>

#include "xhelpers.h"

TEST(Focus, AnotherProgramTakingTheKeyboardDeactivatesTheProgram) {
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    HWND a = ptest::MakeWindow(WS_POPUP | WS_VISIBLE, 10, 10, 100, 80, nullptr, "velvix keys");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(BecomesForeground(a));
    const ::Window other =
        XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 300, 300, 50, 50, 0, 0, 0);
    XMapWindow(dpy, other);
    XSync(dpy, False);

    Log().clear();
    XSetInputFocus(dpy, other, RevertToParent, CurrentTime);
    XSync(dpy, False);
    const DWORD end = GetTickCount() + 2000;
    while (GetActiveWindow() && GetTickCount() < end) {
        ptest::Pump();
        Sleep(5);
    }
    EXPECT_EQ(Story(Log()),
              (std::vector<Step>{
                  {a, WM_NCACTIVATE}, {a, WM_ACTIVATE}, {a, WM_ACTIVATEAPP}, {a, WM_KILLFOCUS}}));
    ASSERT_TRUE(Find(a, WM_ACTIVATE) && Find(a, WM_ACTIVATEAPP));
    EXPECT_EQ(Find(a, WM_ACTIVATE)->wp, WPARAM(WA_INACTIVE));
    EXPECT_EQ(Find(a, WM_ACTIVATEAPP)->wp, WPARAM(FALSE));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);

    // The keyboard given back to our window activates it again, as a click would.
    Log().clear();
    XSetInputFocus(dpy, ptest::FindByTitle(dpy, DefaultRootWindow(dpy), "velvix keys"),
                   RevertToParent, CurrentTime);
    XSync(dpy, False);
    EXPECT_TRUE(BecomesForeground(a));
    EXPECT_EQ(Story(Log()),
              (std::vector<Step>{
                  {a, WM_ACTIVATEAPP}, {a, WM_NCACTIVATE}, {a, WM_ACTIVATE}, {a, WM_SETFOCUS}}));
    EXPECT_EQ(GetFocus(), a);
    XDestroyWindow(dpy, other);
    XCloseDisplay(dpy);
    DestroyWindow(a);
    ptest::Drain();
}
