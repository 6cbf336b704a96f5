// input.cpp - input driven from outside, as a user gives it: keys with their whole lParam
// (scan code, extended bit, previous state, context code), system keys and the system menu key
// (F10, Alt alone), the character messages, mouse buttons, a drag that leaves the window, and
// the context menu from the right button, Shift+F10 and the Menu key, from a child to its parent.
#include "probe.h"

#include <algorithm>

using namespace probe;

namespace {

std::vector<std::string> g_in;
HWND g_main = nullptr;

std::string Pos(LPARAM lp) {
    return std::to_string(GET_X_LPARAM(lp)) + "," + std::to_string(GET_Y_LPARAM(lp));
}

bool OnMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    const std::string who = NameOf(h) + " " + MsgName(msg);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        g_in.push_back(who + " vk=" + Hex(wp, 2) + " lp=" + Hex(DWORD(lp)));
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        g_in.push_back(who + " ch=" + Hex(wp, 2) + " lp=" + Hex(DWORD(lp)));
        break;
    case WM_SYSCOMMAND: {
        const UINT sc = UINT(wp & 0xFFF0);
        g_in.push_back(who + " " + (sc == SC_KEYMENU ? std::string("SC_KEYMENU") : Hex(sc, 4)) +
                       " lp=" + Hex(DWORD(lp)));
        if (sc == SC_KEYMENU) {
            *result = 0; // no menu to enter: the probe's window has none
            return true;
        }
        break;
    }
    case WM_CONTEXTMENU: {
        // Screen coordinates, shown as the main window's client coordinates; -1,-1 stays.
        POINT p = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (!(p.x == -1 && p.y == -1))
            ScreenToClient(g_main, &p);
        g_in.push_back(who + " wnd=" + NameOf(HWND(wp)) + " at=" + std::to_string(p.x) + "," +
                       std::to_string(p.y));
        break;
    }
    case WM_MOUSEMOVE: {
        // Systems may repeat a motion (after a click, on activation): one entry per position.
        const std::string e = who + " mk=" + Hex(wp, 4) + " pos=" + Pos(lp);
        if (g_in.empty() || g_in.back() != e)
            g_in.push_back(e);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        g_in.push_back(who + " mk=" + Hex(wp, 4) + " pos=" + Pos(lp));
        break;
    default:
        break;
    }
    return false;
}

bool Seen(const std::string& entry) {
    return Contains(g_in, entry);
}

bool KeyReleased(UINT vk) {
    return Seen("main WM_KEYUP vk=" + Hex(vk, 2)) || Seen("main WM_SYSKEYUP vk=" + Hex(vk, 2));
}

// Has the driver do `request` and waits until `until` arrived; prints what came as `key`.
void Act(const std::string& key, const std::string& request, const std::string& until) {
    g_in.clear();
    Drive(request);
    PumpUntil([&] { return Seen(until); }, 3000);
    EmitList(key, g_in);
}

// Moves the pointer to (x, y) of `h` and waits until `h` heard of it.
void MoveTo(HWND h, int x, int y) {
    MovePointer(h, x, y);
    const std::string at =
        NameOf(h) + " WM_MOUSEMOVE mk=0x0000 pos=" + std::to_string(x) + "," + std::to_string(y);
    PumpUntil([&] { return Seen(at); }, 3000);
}

} // namespace

int main() {
    Begin("input");
    SetHook(OnMessage);
    g_main = MakeWindow("main", WS_POPUP, 100, 100, 300, 200);
    HWND child = MakeWindow("child", WS_CHILD | WS_VISIBLE, 200, 120, 80, 60, g_main);
    if (!Ready(g_main))
        Emit("input.ready", "no");

    // Keys: the xdotool key names, and the virtual key released last.
    struct Key {
        const char* name;
        const char* keys;
        UINT last;
    };
    const Key keys[] = {
        {"up", "Up", VK_UP},
        {"left", "Left", VK_LEFT},
        {"home", "Home", VK_HOME},
        {"next", "Next", VK_NEXT},
        {"insert", "Insert", VK_INSERT},
        {"delete", "Delete", VK_DELETE},
        {"kp_up", "KP_Up", VK_UP},
        {"kp_enter", "KP_Enter", VK_RETURN},
        {"return", "Return", VK_RETURN},
        {"escape", "Escape", VK_ESCAPE},
        {"a", "a", 'A'},
        {"shift_a", "shift+a", VK_SHIFT},
        {"control_r", "Control_R", VK_CONTROL},
        {"f1", "F1", VK_F1},
        {"f10", "F10", VK_F10},
        {"alt_tap", "alt", VK_MENU},
        {"alt_x", "alt+x", VK_MENU},
        {"shift_f10", "shift+F10", VK_SHIFT},
        {"menu_key", "Menu", VK_APPS},
    };
    for (const Key& k : keys) {
        g_in.clear();
        Drive(std::string("key ") + k.keys);
        PumpUntil([&] { return KeyReleased(k.last); }, 3000);
        EmitList(std::string("input.key.") + k.name, g_in);
    }

    // A key held down until the X server repeats it: repeats say the key was down before
    // (bit 30). How many come depends on timing, so a run of equal ones counts as one.
    g_in.clear();
    Drive("keydown Up");
    PumpUntil([] { return g_in.size() >= 2; }, 3000);
    Drive("keyup Up");
    PumpUntil([] { return KeyReleased(VK_UP); }, 3000);
    g_in.erase(std::unique(g_in.begin(), g_in.end()), g_in.end());
    EmitList("input.key.repeat", g_in);

    // Buttons, and the context menu from a right click on the window and on its child.
    MoveTo(g_main, 60, 50);
    Act("input.click_left", "click 1", "main WM_LBUTTONUP");
    Act("input.click_right", "click 3", "main WM_RBUTTONUP");
    MoveTo(child, 20, 20);
    Act("input.click_right_child", "click 3", "child WM_RBUTTONUP");

    // A drag without capture that leaves the window and is released outside it; coming back
    // in bounds the log, whatever did or did not arrive while outside.
    MoveTo(g_main, 30, 30);
    g_in.clear();
    Drive("mousedown 1");
    PumpUntil([] { return Seen("main WM_LBUTTONDOWN"); }, 3000);
    MovePointer(g_main, 120, 90);
    PumpUntil([] { return Seen("main WM_MOUSEMOVE mk=0x0001 pos=120,90"); }, 3000);
    MovePointer(g_main, 350, 250);
    Drive("mouseup 1");
    MoveTo(g_main, 40, 40);
    EmitList("input.drag_out", g_in);

    return 0;
}
