// keys_test.cpp - key messages as Win32 documents them, driven through XTEST by physical key
// (XKB key names, whatever keycodes the server uses): scan codes and the extended bit, the
// previous-state bit per physical key, system keys and the context code, Alt pressed alone
// against Alt in a combination; and what DefWindowProcA makes of them and of right clicks:
// WM_SYSCOMMAND SC_KEYMENU and WM_CONTEXTMENU. Talks X directly, so X headers come last.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "helpers.h"
#include "platform/win32.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include "xhelpers.h"
#include <X11/keysym.h>

namespace {

using ptest::Log;
using ptest::Only;

class Keys : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dpy = XOpenDisplay(nullptr);
        if (!dpy)
            return;
        // Keycodes by key name, as the server names them.
        XkbDescPtr kb = XkbGetMap(dpy, 0, XkbUseCoreKbd);
        if (kb && XkbGetNames(dpy, XkbKeyNamesMask, kb) == Success && kb->names) {
            for (int kc = kb->min_key_code; kc <= kb->max_key_code; ++kc)
                codes().emplace_back(
                    std::string(kb->names->keys[kc].name, XkbKeyNameLength).c_str(), kc);
        }
        if (kb)
            XkbFreeKeyboard(kb, 0, True);
    }
    static void TearDownTestSuite() {
        if (dpy)
            XCloseDisplay(dpy);
        dpy = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(dpy, nullptr);
        int a, b, c, d;
        ASSERT_TRUE(XTestQueryExtension(dpy, &a, &b, &c, &d));
        w = ptest::MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 200, 150);
        ASSERT_NE(w, nullptr);
        SetFocus(w);
        XTestFakeMotionEvent(dpy, -1, 150, 150, CurrentTime);
        Settle();
        ptest::Pump();
        Log().clear();
    }
    void TearDown() override {
        DestroyWindow(w);
        Settle();
        ptest::Drain();
    }
    static std::vector<std::pair<std::string, int>>& codes() {
        static std::vector<std::pair<std::string, int>> c;
        return c;
    }
    static unsigned Code(const char* name) {
        for (const auto& c : codes())
            if (c.first == name)
                return unsigned(c.second);
        ADD_FAILURE() << "the server names no key " << name;
        return 0;
    }
    // Presses ("+NAME") and releases ("-NAME") keys in order.
    static void Type(std::vector<const char*> steps) {
        for (const char* s : steps)
            XTestFakeKeyEvent(dpy, Code(s + 1), s[0] == '+', CurrentTime);
        Settle();
    }
    // The fake input has reached the server and the platform's queue (GetCursorPos is a round
    // trip on the platform's own connection, after the server handled ours).
    static void Settle() {
        XSync(dpy, False);
        POINT p;
        GetCursorPos(&p);
    }
    static std::vector<MSG> KeyMessages(HWND filter) {
        std::vector<MSG> out;
        for (const MSG& m : ptest::Drain(filter))
            if (m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP && m.message != WM_CHAR &&
                m.message != WM_SYSCHAR)
                out.push_back(m);
        return out;
    }
    static Display* dpy;
    HWND w = nullptr;
};
Display* Keys::dpy = nullptr;

struct Expected {
    UINT msg;
    WPARAM vk;
    unsigned lParam;
};

std::string Describe(const std::vector<MSG>& got) {
    std::string s;
    char buf[64];
    for (const MSG& m : got) {
        std::snprintf(buf, sizeof buf, "\n  %#x vk %#x lParam %08x", m.message, unsigned(m.wParam),
                      unsigned(m.lParam));
        s += buf;
    }
    return s;
}

void ExpectMessages(const std::vector<MSG>& got, const std::vector<Expected>& want,
                    const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what << Describe(got);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].message, want[i].msg) << what << " #" << i << Describe(got);
        EXPECT_EQ(got[i].wParam, want[i].vk) << what << " #" << i;
        EXPECT_EQ(unsigned(got[i].lParam), want[i].lParam) << what << " #" << i << Describe(got);
        EXPECT_EQ(got[i].lParam >> 32, 0) << "key lParams stay 32-bit values";
    }
}

TEST_F(Keys, PhysicalKeysGiveTheirScanCodesAndExtendedBit) {
    // NumLock off, so the keypad's 7 is Home: the same virtual key as the Home key, told apart
    // by the extended bit.
    const unsigned numLock = XkbKeysymToModifiers(dpy, XK_Num_Lock);
    XkbLockModifiers(dpy, XkbUseCoreKbd, numLock, 0);
    const struct {
        const char* name;
        WPARAM vk;
        unsigned scan;
        bool extended;
        UINT down = WM_KEYDOWN, up = WM_KEYUP;
        bool altContext = false;
    } cases[] = {
        {"AC01", 'A', 0x1E, false},
        {"AD01", 'Q', 0x10, false},
        {"ESC", VK_ESCAPE, 0x01, false},
        {"AE11", VK_OEM_MINUS, 0x0C, false},
        {"LFSH", VK_SHIFT, 0x2A, false},
        {"RTSH", VK_SHIFT, 0x36, false},
        {"LCTL", VK_CONTROL, 0x1D, false},
        {"RCTL", VK_CONTROL, 0x1D, true},
        {"LALT", VK_MENU, 0x38, false, WM_SYSKEYDOWN, WM_SYSKEYUP, true},
        {"RALT", VK_MENU, 0x38, true, WM_SYSKEYDOWN, WM_SYSKEYUP, true},
        {"RTRN", VK_RETURN, 0x1C, false},
        {"KPEN", VK_RETURN, 0x1C, true},
        {"KPDV", VK_DIVIDE, 0x35, true},
        {"KPMU", VK_MULTIPLY, 0x37, false},
        {"KP7", VK_HOME, 0x47, false},
        {"KP5", VK_CLEAR, 0x4C, false},
        {"HOME", VK_HOME, 0x47, true},
        {"END", VK_END, 0x4F, true},
        {"PGUP", VK_PRIOR, 0x49, true},
        {"PGDN", VK_NEXT, 0x51, true},
        {"INS", VK_INSERT, 0x52, true},
        {"DELE", VK_DELETE, 0x53, true},
        {"LEFT", VK_LEFT, 0x4B, true},
        {"UP", VK_UP, 0x48, true},
        {"RGHT", VK_RIGHT, 0x4D, true},
        {"DOWN", VK_DOWN, 0x50, true},
        {"PRSC", VK_SNAPSHOT, 0x37, true},
        {"PAUS", VK_PAUSE, 0x45, false},
        {"LWIN", VK_LWIN, 0x5B, true},
        {"RWIN", VK_RWIN, 0x5C, true},
        {"COMP", VK_APPS, 0x5D, true},
        {"FK01", VK_F1, 0x3B, false},
        {"FK10", VK_F10, 0x44, false, WM_SYSKEYDOWN, WM_SYSKEYUP},
        {"FK12", VK_F12, 0x58, false},
        {"SCLK", VK_SCROLL, 0x46, false},
        {"NMLK", VK_NUMLOCK, 0x45, true},
    };
    for (const auto& c : cases) {
        const std::string plus = std::string("+") + c.name, minus = std::string("-") + c.name;
        Type({plus.c_str(), minus.c_str()});
        const unsigned bits = 1 | c.scan << 16 | (c.extended ? 1u << 24 : 0);
        ExpectMessages(
            KeyMessages(w),
            {{c.down, c.vk, bits | (c.altContext ? 1u << 29 : 0)}, {c.up, c.vk, bits | 3u << 30}},
            c.name);
    }
    XkbLockModifiers(dpy, XkbUseCoreKbd, numLock, 0);
    // Ctrl+Pause is Break, an extended key of its own.
    Type({"+LCTL", "+PAUS", "-PAUS", "-LCTL"});
    ExpectMessages(KeyMessages(w),
                   {{WM_KEYDOWN, VK_CONTROL, 0x001D0001},
                    {WM_KEYDOWN, VK_CANCEL, 0x01460001},
                    {WM_KEYUP, VK_CANCEL, 0xC1460001},
                    {WM_KEYUP, VK_CONTROL, 0xC01D0001}},
                   "Ctrl+Pause");
}

// Gives X key `keycode` other symbols (unshifted, shifted) for as long as it lives.
class Remap {
public:
    Remap(Display* d, KeyCode keycode, KeySym plain, KeySym shifted) : d_(d), keycode_(keycode) {
        KeySym* old = XGetKeyboardMapping(d, keycode, 1, &perKey_);
        if (old) {
            old_.assign(old, old + perKey_);
            XFree(old);
        }
        std::vector<KeySym> syms(std::size_t(std::max(perKey_, 2)), NoSymbol);
        syms[0] = plain, syms[1] = shifted;
        XChangeKeyboardMapping(d, keycode, int(syms.size()), syms.data(), 1);
        XSync(d, False);
    }
    ~Remap() {
        if (!old_.empty())
            XChangeKeyboardMapping(d_, keycode_, perKey_, old_.data(), 1);
        XSync(d_, False);
    }

private:
    Display* d_;
    KeyCode keycode_;
    int perKey_ = 0;
    std::vector<KeySym> old_;
};

TEST_F(Keys, KeysWhoseSymbolsNameNoVirtualKeyTakeTheirPlaceOnAUsKeyboard) {
    // A French digit row types & unshifted on the key of 1; a German keyboard has u umlaut where
    // a US one has [. Neither symbol names a virtual key of its own, and neither key may go dead.
    Remap french(dpy, KeyCode(Code("AE01")), XK_ampersand, XK_1);
    Remap german(dpy, KeyCode(Code("AD11")), XK_udiaeresis, XK_Udiaeresis);
    Settle();
    ptest::Pump();
    Log().clear();
    Type({"+AE01", "-AE01", "+AD11", "-AD11"});
    ptest::Pump();
    std::vector<MSG> got;
    for (const ptest::Seen& s : Log())
        if (s.msg == WM_KEYDOWN || s.msg == WM_KEYUP || s.msg == WM_CHAR)
            got.push_back(MSG{s.hwnd, s.msg, s.wp, s.lp, 0, {}});
    ExpectMessages(got,
                   {{WM_KEYDOWN, '1', 0x00020001},
                    {WM_CHAR, '&', 0x00020001},
                    {WM_KEYUP, '1', 0xC0020001},
                    {WM_KEYDOWN, VK_OEM_4, 0x001A0001},
                    {WM_CHAR, 0xFC, 0x001A0001}, // u umlaut in Windows-1252
                    {WM_KEYUP, VK_OEM_4, 0xC01A0001}},
                   "French and German keys");
}

TEST_F(Keys, PreviousStateFollowsThePhysicalKey) {
    // Right Shift pressed while left Shift is down is a press of its own, not a repeat.
    Type({"+LFSH", "+RTSH", "-RTSH", "-LFSH"});
    ExpectMessages(KeyMessages(w),
                   {{WM_KEYDOWN, VK_SHIFT, 0x002A0001},
                    {WM_KEYDOWN, VK_SHIFT, 0x00360001},
                    {WM_KEYUP, VK_SHIFT, 0xC0360001},
                    {WM_KEYUP, VK_SHIFT, 0xC02A0001}},
                   "both Shifts");
}

TEST_F(Keys, SystemKeysAndContextCodeFollowAlt) {
    const struct {
        const char* what;
        std::vector<const char*> steps;
        std::vector<Expected> want;
    } cases[] = {
        {"Alt alone: a system key, released with Alt up (context 0)",
         {"+LALT", "-LALT"},
         {{WM_SYSKEYDOWN, VK_MENU, 0x20380001}, {WM_SYSKEYUP, VK_MENU, 0xC0380001}}},
        {"Alt+A, A up first: Alt's release ends a combination, an ordinary key-up",
         {"+LALT", "+AC01", "-AC01", "-LALT"},
         {{WM_SYSKEYDOWN, VK_MENU, 0x20380001},
          {WM_SYSKEYDOWN, 'A', 0x201E0001},
          {WM_SYSKEYUP, 'A', 0xE01E0001},
          {WM_KEYUP, VK_MENU, 0xC0380001}}},
        {"Alt+A, Alt up first: A comes up without Alt",
         {"+LALT", "+AC01", "-LALT", "-AC01"},
         {{WM_SYSKEYDOWN, VK_MENU, 0x20380001},
          {WM_SYSKEYDOWN, 'A', 0x201E0001},
          {WM_KEYUP, VK_MENU, 0xC0380001},
          {WM_KEYUP, 'A', 0xC01E0001}}},
        {"both Alts: the first up goes while the other is down",
         {"+LALT", "+RALT", "-LALT", "-RALT"},
         {{WM_SYSKEYDOWN, VK_MENU, 0x20380001},
          {WM_SYSKEYDOWN, VK_MENU, 0x21380001},
          {WM_SYSKEYUP, VK_MENU, 0xE0380001},
          {WM_KEYUP, VK_MENU, 0xC1380001}}},
        {"Ctrl+Alt+A: no system keys; WM_KEYDOWN's context code is always 0",
         {"+LCTL", "+LALT", "+AC01", "-AC01", "-LALT", "-LCTL"},
         {{WM_KEYDOWN, VK_CONTROL, 0x001D0001},
          {WM_KEYDOWN, VK_MENU, 0x00380001},
          {WM_KEYDOWN, 'A', 0x001E0001},
          {WM_KEYUP, 'A', 0xC01E0001},
          {WM_KEYUP, VK_MENU, 0xC0380001},
          {WM_KEYUP, VK_CONTROL, 0xC01D0001}}},
        {"Alt, then Ctrl: Ctrl's release with Alt still down is a system key",
         {"+LALT", "+LCTL", "-LCTL", "-LALT"},
         {{WM_SYSKEYDOWN, VK_MENU, 0x20380001},
          {WM_KEYDOWN, VK_CONTROL, 0x001D0001},
          {WM_SYSKEYUP, VK_CONTROL, 0xE01D0001},
          {WM_KEYUP, VK_MENU, 0xC0380001}}},
        {"F10 belongs to the system without Alt (context 0)",
         {"+FK10", "-FK10"},
         {{WM_SYSKEYDOWN, VK_F10, 0x00440001}, {WM_SYSKEYUP, VK_F10, 0xC0440001}}},
        // The server's AltGr key here is one of its own, not the right Alt: it still reports
        // as the right Alt (extended 38).
        {"AltGr is left Ctrl and right Alt together, Ctrl first both ways",
         {"+LVL3", "-LVL3"},
         {{WM_KEYDOWN, VK_CONTROL, 0x001D0001},
          {WM_KEYDOWN, VK_MENU, 0x01380001},
          {WM_KEYUP, VK_CONTROL, 0xC01D0001},
          {WM_SYSKEYUP, VK_MENU, 0xC1380001}}},
    };
    for (const auto& c : cases) {
        Type(c.steps);
        ExpectMessages(KeyMessages(w), c.want, c.what);
    }
}

TEST_F(Keys, KeyStateFollowsTheMessagesTakenOffTheQueue) {
    Type({"+RTSH", "+AC01", "-AC01", "-RTSH"});
    // All four are queued; the state moves only as they are taken.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    std::vector<SHORT> shift, right, left;
    MSG m;
    while (PeekMessageA(&m, w, WM_KEYDOWN, WM_SYSKEYUP, PM_REMOVE)) {
        shift.push_back(GetKeyState(VK_SHIFT) < 0);
        right.push_back(GetKeyState(VK_RSHIFT) < 0);
        left.push_back(GetKeyState(VK_LSHIFT) < 0);
    }
    EXPECT_EQ(shift, (std::vector<SHORT>{1, 1, 1, 0}));
    EXPECT_EQ(right, (std::vector<SHORT>{1, 1, 1, 0}));
    EXPECT_EQ(left, (std::vector<SHORT>{0, 0, 0, 0}));
    // Each press toggles the low-order bit.
    const SHORT before = GetKeyState(VK_SHIFT) & 1;
    Type({"+LFSH", "-LFSH"});
    ptest::Drain(w);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 1, before ^ 1);
}

// The WM_SYSCOMMAND messages DefWindowProcA sent while `steps` were typed and dispatched.
std::vector<ptest::Seen> SystemCommands() {
    ptest::Pump();
    std::vector<ptest::Seen> out = Only(Log(), WM_SYSCOMMAND);
    Log().clear();
    return out;
}

TEST_F(Keys, F10AndAltAloneAndAltCharactersAskForTheMenuBar) {
    const struct {
        const char* what;
        std::vector<const char*> steps;
        std::vector<LPARAM> menus; // lParam of each SC_KEYMENU
    } cases[] = {
        {"F10", {"+FK10", "-FK10"}, {0}},
        {"Alt alone", {"+LALT", "-LALT"}, {0}},
        {"right Alt alone", {"+RALT", "-RALT"}, {0}},
        {"Alt+F: the character, lower case", {"+LALT", "+AC04", "-AC04", "-LALT"}, {'f'}},
        {"Alt+Space: the window menu", {"+LALT", "+SPCE", "-SPCE", "-LALT"}, {' '}},
        {"Alt with a key that types nothing", {"+LALT", "+LEFT", "-LEFT", "-LALT"}, {}},
        {"both Alts", {"+LALT", "+RALT", "-RALT", "-LALT"}, {}},
        {"Ctrl+Alt", {"+LCTL", "+LALT", "-LALT", "-LCTL"}, {}},
        {"Shift+F10 asks for the context menu instead", {"+LFSH", "+FK10", "-FK10", "-LFSH"}, {}},
        {"a plain key", {"+AC01", "-AC01"}, {}},
    };
    for (const auto& c : cases) {
        Type(c.steps);
        std::vector<LPARAM> got;
        for (const auto& s : SystemCommands()) {
            EXPECT_EQ(s.hwnd, w) << c.what;
            EXPECT_EQ(s.wp, WPARAM(SC_KEYMENU)) << c.what;
            got.push_back(s.lp);
        }
        EXPECT_EQ(got, c.menus) << c.what;
    }
}

TEST_F(Keys, AnAltThatGoesDownBeforeTheFocusLeavesEntersNoMenu) {
    // Alt+Tab: Alt goes down here, the focus moves to another program's window, Alt comes up
    // there. Back here, the next Alt tapped alone is a first press and enters the menu bar.
    ::Window other = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 300, 300, 40, 40, 0, 0, 0);
    XMapWindow(dpy, other);
    XSync(dpy, False);
    Type({"+LALT"});
    ptest::Pump();
    XSetInputFocus(dpy, other, RevertToParent, CurrentTime);
    Type({"-LALT"});
    ptest::Pump();
    EXPECT_EQ(GetFocus(), nullptr);
    SetFocus(w);
    Type({"+LALT", "-LALT"});
    const auto commands = SystemCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].hwnd, w);
    EXPECT_EQ(commands[0].wp, WPARAM(SC_KEYMENU));
    XDestroyWindow(dpy, other);
    XSync(dpy, False);
}

TEST_F(Keys, KeyMenuGoesToTheTopLevelWindow) {
    HWND child = ptest::MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, w, "child", 3);
    ASSERT_NE(child, nullptr);
    SetFocus(child);
    Type({"+FK10", "-FK10"});
    const auto commands = SystemCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].hwnd, w);
    EXPECT_EQ(commands[0].wp, WPARAM(SC_KEYMENU));
}

// The WM_CONTEXTMENU messages seen since the log was cleared: (receiver, wParam, lParam).
std::vector<ptest::Seen> ContextMenus() {
    ptest::Pump();
    std::vector<ptest::Seen> out = Only(Log(), WM_CONTEXTMENU);
    Log().clear();
    return out;
}

TEST_F(Keys, RightClickAsksForTheContextMenuAtTheScreenPoint) {
    // A child at (120, 30) of the window's client area, which is at (100, 100) of the screen.
    HWND child = ptest::MakeWindow(WS_CHILD | WS_VISIBLE, 120, 30, 60, 60, w, "child", 3);
    ASSERT_NE(child, nullptr);
    Settle();
    ptest::Pump();
    Log().clear();
    const struct {
        const char* what;
        int x, y; // on the screen
        std::vector<ptest::Seen> want;
    } cases[] = {
        {"on the window", 130, 140, {{w, WM_CONTEXTMENU, WPARAM(w), MAKELPARAM(130, 140)}}},
        {"on a child: the child, then its parent, both told the child was hit",
         240,
         160,
         {{child, WM_CONTEXTMENU, WPARAM(child), MAKELPARAM(240, 160)},
          {w, WM_CONTEXTMENU, WPARAM(child), MAKELPARAM(240, 160)}}},
    };
    for (const auto& c : cases) {
        XTestFakeMotionEvent(dpy, -1, c.x, c.y, CurrentTime);
        XTestFakeButtonEvent(dpy, 3, True, CurrentTime);
        XTestFakeButtonEvent(dpy, 3, False, CurrentTime);
        Settle();
        const auto got = ContextMenus();
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].hwnd, c.want[i].hwnd) << c.what << " #" << i;
            EXPECT_EQ(got[i].wp, c.want[i].wp) << c.what << " #" << i;
            EXPECT_EQ(got[i].lp, c.want[i].lp) << c.what << " #" << i;
        }
    }
}

TEST_F(Keys, ShiftF10AndTheMenuKeyAskForTheContextMenuAtMinusOne) {
    HWND child = ptest::MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, w, "child", 3);
    ASSERT_NE(child, nullptr);
    const struct {
        const char* what;
        HWND focus;
        std::vector<const char*> steps;
        std::vector<HWND> receivers;
    } cases[] = {
        {"Shift+F10", w, {"+LFSH", "+FK10", "-FK10", "-LFSH"}, {w}},
        {"right Shift+F10", w, {"+RTSH", "+FK10", "-FK10", "-RTSH"}, {w}},
        {"the Menu key, on its release", w, {"+COMP", "-COMP"}, {w}},
        {"Shift+F10 in a child reaches its parent",
         child,
         {"+LFSH", "+FK10", "-FK10", "-LFSH"},
         {child, w}},
        {"F10 alone", w, {"+FK10", "-FK10"}, {}},
    };
    for (const auto& c : cases) {
        SetFocus(c.focus);
        Type(c.steps);
        const auto got = ContextMenus();
        ASSERT_EQ(got.size(), c.receivers.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].hwnd, c.receivers[i]) << c.what;
            EXPECT_EQ(got[i].wp, WPARAM(c.focus)) << c.what;
            EXPECT_EQ(got[i].lp, LPARAM(-1)) << c.what;
            EXPECT_EQ(GET_X_LPARAM(got[i].lp), -1);
            EXPECT_EQ(GET_Y_LPARAM(got[i].lp), -1);
        }
    }
}

} // namespace
