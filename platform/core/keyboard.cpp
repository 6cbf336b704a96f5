// keyboard.cpp - the thread's key state (GetKeyState): which keys and mouse buttons are down as
// far as the program has read its input. It changes as key and button messages are taken off
// the queue, not when the keyboard changes, so a window procedure that asks about Shift while
// handling a key message learns what held then, however far the keyboard has gone on since.
#include "platform/core/internal.h"

namespace velvix::core {
namespace {

constexpr unsigned char kDown = 0x80;
constexpr unsigned char kToggled = 0x01;

// Marks `vk` down or up; a press of a key that was up toggles it.
void Set(unsigned char* keys, UINT vk, bool down) {
    unsigned char& k = keys[vk & 0xFF];
    if (down && !(k & kDown))
        k ^= kToggled;
    k = static_cast<unsigned char>(down ? k | kDown : k & ~kDown);
}

// The side of Shift, Ctrl or Alt a key message is for (its scan code or extended bit tell), or
// 0 for the other keys.
UINT Side(UINT vk, LPARAM lp) {
    const bool extended = (lp >> 24) & 1;
    switch (vk) {
    case VK_SHIFT:
        return ((lp >> 16) & 0xFF) == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return extended ? VK_RMENU : VK_LMENU;
    default:
        return 0;
    }
}

} // namespace

void NoteInputMessage(const MSG& m) {
    unsigned char* keys = TheState().keyState;
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
        const UINT vk = UINT(m.wParam & 0xFF);
        if (const UINT side = Side(vk, m.lParam)) {
            // The shared code is down while either side is.
            Set(keys, side, down);
            const UINT other = side ^ 1; // VK_LSHIFT/VK_RSHIFT and the others are pairs
            Set(keys, vk, down || (keys[other] & kDown));
        } else {
            Set(keys, vk, down);
        }
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        Set(keys, VK_LBUTTON, m.message == WM_LBUTTONDOWN);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        Set(keys, VK_RBUTTON, m.message == WM_RBUTTONDOWN);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        Set(keys, VK_MBUTTON, m.message == WM_MBUTTONDOWN);
        break;
    default:
        break;
    }
}

} // namespace velvix::core

extern "C" {

SHORT WINAPI GetKeyState(int nVirtKey) {
    if (nVirtKey < 0 || nVirtKey > 0xFF)
        return 0;
    // As on the platform, the state byte is widened with its sign: a key that is down reads
    // negative (high-order bit set), a toggled one odd.
    const unsigned char k = velvix::core::TheState().keyState[nVirtKey];
    return static_cast<SHORT>(static_cast<signed char>(k));
}

} // extern "C"
