// paint_test.cpp - update regions: what InvalidateRect/Rgn and ValidateRect/Rgn leave invalid,
// what BeginPaint hands in rcPaint and whether it asks for an erase, what GetUpdateRect and
// GetUpdateRgn report, and the parts of the client area the X server says were uncovered.
#include <gtest/gtest.h>

#include "helpers.h"
#include "platform/win32.h"

// X last: its macros would break the headers above.
#include <X11/Xlib.h>

#include "xhelpers.h"

namespace {

using ptest::Log;

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

class Paint : public ::testing::Test {
protected:
    void SetUp() override {
        if (ptest::IsChild())
            GTEST_SKIP() << "runs on the plain server only";
        w = ptest::MakeWindow(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 206, 122, nullptr,
                              "velvix paint"); // a 200 x 100 client area
        ASSERT_NE(w, nullptr);
        POINT p;
        GetCursorPos(&p); // the server's exposures are in
        ptest::Drain();   // and painted
        RECT r;
        ASSERT_FALSE(GetUpdateRect(w, &r, FALSE));
        Log().clear();
    }
    void TearDown() override {
        DestroyWindow(w);
        ptest::Drain();
    }
    // The update rectangle, or "none".
    std::string Update() {
        RECT r;
        return GetUpdateRect(w, &r, FALSE) ? Text(r) : "none";
    }
    HWND w = nullptr;
};

TEST_F(Paint, RectanglesAddUpAndComeOffAsTheyAreGiven) {
    const struct {
        const char* what;
        bool validate;
        RECT r;
        const char* after;
    } steps[] = {
        {"a rectangle", false, {10, 10, 30, 40}, "10,10,30,40"},
        {"another, apart", false, {50, 5, 60, 15}, "10,5,60,40"},
        {"outside the client area", false, {300, 300, 400, 400}, "10,5,60,40"},
        {"validating the first", true, {0, 0, 40, 100}, "50,5,60,15"},
        {"partly outside", false, {190, 90, 260, 160}, "50,5,200,100"},
        {"validating a part of nothing", true, {100, 0, 120, 10}, "50,5,200,100"},
    };
    for (const auto& s : steps) {
        if (s.validate)
            ValidateRect(w, &s.r);
        else
            InvalidateRect(w, &s.r, FALSE);
        EXPECT_EQ(Update(), s.after) << s.what;
    }
    // BeginPaint hands the bounding box of what is left, and validates it all.
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, w, WM_PAINT, WM_PAINT, PM_REMOVE));
    PAINTSTRUCT ps;
    ASSERT_NE(BeginPaint(w, &ps), nullptr);
    EXPECT_EQ(Text(ps.rcPaint), "50,5,200,100");
    EXPECT_FALSE(ps.fErase);
    EndPaint(w, &ps);
    EXPECT_EQ(Update(), "none");
    EXPECT_FALSE(PeekMessageA(&m, w, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_TRUE(ptest::Only(Log(), WM_ERASEBKGND).empty()) << "nobody asked for an erase";

    // An erase asked for any part is owed for the whole paint; a whole-window validation drops
    // both the region and the erase.
    InvalidateRect(w, nullptr, FALSE);
    RECT part = {0, 0, 5, 5};
    InvalidateRect(w, &part, TRUE);
    EXPECT_EQ(Update(), "0,0,200,100");
    ASSERT_NE(BeginPaint(w, &ps), nullptr);
    EXPECT_EQ(ptest::Only(Log(), WM_ERASEBKGND).size(), 1u);
    EndPaint(w, &ps);
    InvalidateRect(w, &part, TRUE);
    ValidateRect(w, nullptr);
    EXPECT_EQ(Update(), "none");
    EXPECT_EQ(ptest::Only(Log(), WM_ERASEBKGND).size(), 1u);
}

TEST_F(Paint, RegionsAddAndComeOffWithTheirShape) {
    HRGN two = CreateRectRgn(0, 0, 10, 10);
    HRGN second = CreateRectRgn(100, 50, 120, 60);
    CombineRgn(two, two, second, RGN_OR);
    ASSERT_TRUE(InvalidateRgn(w, two, FALSE));
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(w, got, FALSE), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(got, 5, 5));
    EXPECT_TRUE(PtInRegion(got, 110, 55));
    EXPECT_FALSE(PtInRegion(got, 50, 30)) << "the gap between the two is valid";
    EXPECT_EQ(Update(), "0,0,120,60");
    ASSERT_TRUE(ValidateRgn(w, second));
    EXPECT_EQ(Update(), "0,0,10,10");
    ASSERT_TRUE(ValidateRgn(w, nullptr));
    EXPECT_EQ(GetUpdateRgn(w, got, FALSE), NULLREGION);
    EXPECT_FALSE(InvalidateRgn(reinterpret_cast<HWND>(uintptr_t(0x1234)), two, FALSE));
    DeleteObject(two);
    DeleteObject(second);
    DeleteObject(got);
}

TEST_F(Paint, UncoveredPartsOfTheClientAreaBecomeInvalid) {
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    // The client-area window is the outer window's only child.
    const ::Window outer = ptest::FindByTitle(dpy, DefaultRootWindow(dpy), "velvix paint");
    ::Window root, parent, *kids = nullptr;
    unsigned n = 0;
    ASSERT_TRUE(XQueryTree(dpy, outer, &root, &parent, &kids, &n));
    ASSERT_EQ(n, 1u);
    const ::Window client = kids[0];
    XFree(kids);
    // As if another window had covered a part of it and gone.
    XClearArea(dpy, client, 20, 30, 40, 10, True);
    XSync(dpy, False);
    POINT p;
    GetCursorPos(&p);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, w, WM_PAINT, WM_PAINT, PM_REMOVE));
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    EXPECT_EQ(Text(ps.rcPaint), "20,30,60,40");
    EndPaint(w, &ps);
    EXPECT_EQ(ptest::Only(Log(), WM_ERASEBKGND).size(), 1u) << "uncovered parts are erased";
    XCloseDisplay(dpy);
}

} // namespace
