// context_menu_test.cpp - a real right click in the framework's window, made with xdotool as a
// user would: the release reaches GLWndProc, its default processing asks for the context menu,
// and GLWndProc calls the host's CreateMouseMenu hook, only while ShowMenuBar is set.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "framework_window.h"

using namespace velvix;
using window_test::UseFrameworkWindow;

namespace {

int g_menus = 0;
void CountMenu() {
    ++g_menus;
}

// Right-clicks at (x, y) of the screen.
void RightClick(int x, int y) {
    const std::string cmd =
        "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 3";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Runs the frame loop's pump until `done` holds; false when 10 seconds pass first.
template <class F> bool PumpUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        SetGLMsg();
    }
    return true;
}

TEST(ContextMenu, RightClickCallsTheHostsMenuHookOnlyWithTheMenuBarShown) {
    UseFrameworkWindow();
    CreateMouseMenu = CountMenu;
    g_menus = 0;
    POINT centre = {160, 120};
    ASSERT_TRUE(ClientToScreen(HWindow, &centre));

    // Without the menu bar: the click is handled (the right button goes down and up again) and
    // no menu is asked of the host.
    ShowMenuBar = false;
    RightClick(centre.x, centre.y);
    bool pressed = false;
    EXPECT_TRUE(PumpUntil([&] {
        pressed = pressed || RightMouseDown2;
        return pressed && !RightMouseDown2;
    })) << "the right click never reached the window";
    EXPECT_EQ(g_menus, 0);

    ShowMenuBar = true;
    RightClick(centre.x, centre.y);
    EXPECT_TRUE(PumpUntil([] { return g_menus > 0; })) << "no context menu from a right click";
    EXPECT_EQ(g_menus, 1);
    EXPECT_FALSE(RightMouseDown);
    EXPECT_EQ(GetCapture(), nullptr) << "the release freed the capture";
    ShowMenuBar = false;
    CreateMouseMenu = nullptr;
}

} // namespace
