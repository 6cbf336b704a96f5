// x11_keys.cpp - key events into key messages: X keysyms to Windows virtual-key codes, the
// bits of a key message's lParam, and which keys belong to the system (Alt, F10).
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "platform/x11/x11_internal.h"

namespace velvix::x11 {
namespace {

using core::LookupLiveWindow;
using core::Window;

// Windows virtual-key code of an X keysym (0: none).
UINT VirtualKey(KeySym k) {
    if (k >= XK_a && k <= XK_z)
        return UINT('A' + (k - XK_a));
    if (k >= XK_A && k <= XK_Z)
        return UINT('A' + (k - XK_A));
    if (k >= XK_0 && k <= XK_9)
        return UINT('0' + (k - XK_0));
    if (k >= XK_F1 && k <= XK_F24)
        return UINT(VK_F1 + (k - XK_F1));
    if (k >= XK_KP_0 && k <= XK_KP_9)
        return UINT(VK_NUMPAD0 + (k - XK_KP_0));
    struct Pair {
        KeySym sym;
        UINT vk;
    };
    static const Pair table[] = {
        {XK_BackSpace, VK_BACK},
        {XK_Tab, VK_TAB},
        {XK_ISO_Left_Tab, VK_TAB},
        {XK_Clear, VK_CLEAR},
        {XK_Return, VK_RETURN},
        {XK_KP_Enter, VK_RETURN},
        {XK_Shift_L, VK_SHIFT},
        {XK_Shift_R, VK_SHIFT},
        {XK_Control_L, VK_CONTROL},
        {XK_Control_R, VK_CONTROL},
        {XK_Alt_L, VK_MENU},
        {XK_Alt_R, VK_MENU},
        {XK_ISO_Level3_Shift, VK_MENU},
        {XK_Pause, VK_PAUSE},
        {XK_Caps_Lock, VK_CAPITAL},
        {XK_Escape, VK_ESCAPE},
        {XK_space, VK_SPACE},
        {XK_Prior, VK_PRIOR},
        {XK_Next, VK_NEXT},
        {XK_End, VK_END},
        {XK_Home, VK_HOME},
        {XK_Left, VK_LEFT},
        {XK_Up, VK_UP},
        {XK_Right, VK_RIGHT},
        {XK_Down, VK_DOWN},
        {XK_Select, VK_SELECT},
        {XK_Print, VK_SNAPSHOT},
        {XK_Insert, VK_INSERT},
        {XK_Delete, VK_DELETE},
        {XK_Help, VK_HELP},
        {XK_Super_L, VK_LWIN},
        {XK_Super_R, VK_RWIN},
        {XK_Menu, VK_APPS},
        {XK_KP_Multiply, VK_MULTIPLY},
        {XK_KP_Add, VK_ADD},
        {XK_KP_Separator, VK_SEPARATOR},
        {XK_KP_Subtract, VK_SUBTRACT},
        {XK_KP_Decimal, VK_DECIMAL},
        {XK_KP_Divide, VK_DIVIDE},
        {XK_KP_Home, VK_HOME},
        {XK_KP_End, VK_END},
        {XK_KP_Up, VK_UP},
        {XK_KP_Down, VK_DOWN},
        {XK_KP_Left, VK_LEFT},
        {XK_KP_Right, VK_RIGHT},
        {XK_KP_Prior, VK_PRIOR},
        {XK_KP_Next, VK_NEXT},
        {XK_KP_Insert, VK_INSERT},
        {XK_KP_Delete, VK_DELETE},
        {XK_Num_Lock, VK_NUMLOCK},
        {XK_Scroll_Lock, VK_SCROLL},
        {XK_semicolon, VK_OEM_1},
        {XK_plus, VK_OEM_PLUS},
        {XK_equal, VK_OEM_PLUS},
        {XK_comma, VK_OEM_COMMA},
        {XK_minus, VK_OEM_MINUS},
        {XK_period, VK_OEM_PERIOD},
        {XK_slash, VK_OEM_2},
        {XK_grave, VK_OEM_3},
        {XK_bracketleft, VK_OEM_4},
        {XK_backslash, VK_OEM_5},
        {XK_bracketright, VK_OEM_6},
        {XK_apostrophe, VK_OEM_7},
        {XK_less, VK_OEM_102},
    };
    for (const Pair& p : table)
        if (p.sym == k)
            return p.vk;
    return 0;
}

} // namespace

void OnKey(XKeyEvent& e, bool press) {
    // Keys go to the focus window; a child never holds the X focus, so the top-level does.
    HWND h = core::TheState().focus;
    if (!LookupLiveWindow(h))
        h = WindowFromX(e.window);
    Window* w = LookupLiveWindow(h);
    if (!w)
        return;
    // The unshifted keysym names the key whatever the modifiers (Shift+A is still VK 'A')...
    KeySym sym = XkbKeycodeToKeysym(e.display, KeyCode(e.keycode), 0, 0);
    char text[8] = {};
    KeySym typed = NoSymbol;
    const int n = XLookupString(&e, text, sizeof text, &typed, nullptr);
    // ...except on the keypad, where NumLock (and Shift) choose between the digit and the
    // navigation key, and the virtual key follows that choice.
    if (IsKeypadKey(sym) && IsKeypadKey(typed))
        sym = typed;
    UINT vk = VirtualKey(sym);
    if (!vk)
        return;
    unsigned ch = n == 1 ? static_cast<unsigned char>(text[0]) : 0;
    const bool alt = (e.state & Mod1Mask) || vk == VK_MENU;
    Window* top = LookupLiveWindow(core::TopLevelOf(h));
    bool& down = (top && top->native ? top->native : w->native)->keysDown[vk & 0xFF];
    LPARAM lp = 1 | (LPARAM(e.keycode > 8 ? e.keycode - 8 : 0) & 0xFF) << 16;
    if (alt)
        lp |= LPARAM(1) << 29;
    if (press) {
        if (down)
            lp |= LPARAM(1) << 30;
        down = true;
    } else {
        lp |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
        down = false;
    }
    // Alt combinations and F10 belong to the system (menus), as on the original platform.
    const bool system = alt || vk == VK_F10;
    UINT msg = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    if (ch == 0x7F) // Delete produces no character message
        ch = 0;
    PostInput(h, msg, vk, lp, e.time, e.x_root, e.y_root, press ? ch : 0);
}

} // namespace velvix::x11
