// x11_keys.cpp - key events into key messages: X keysyms to Windows virtual-key codes, the
// physical key's scan code (read from the server's XKB key names, so it is the same whatever the
// layout), the bits of a key message's lParam, and which keystrokes belong to the system (Alt
// combinations, F10).
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstring>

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
        {XK_KP_Begin, VK_CLEAR}, // the keypad's 5 with NumLock off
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

// A key of the PC keyboard: its XKB name, its scan code in set 1 (the code the keyboard sends
// for the key's press, the E0 prefix of the later keys as `extended`), and the virtual key it
// has on the US layout, for servers that name no keys.
struct PhysicalKey {
    char name[5];
    unsigned char scan;
    bool extended;
    UINT usVk;
};

// clang-format off
const PhysicalKey kKeys[] = {
    {"ESC", 0x01, false, VK_ESCAPE},
    {"AE01", 0x02, false, '1'}, {"AE02", 0x03, false, '2'}, {"AE03", 0x04, false, '3'},
    {"AE04", 0x05, false, '4'}, {"AE05", 0x06, false, '5'}, {"AE06", 0x07, false, '6'},
    {"AE07", 0x08, false, '7'}, {"AE08", 0x09, false, '8'}, {"AE09", 0x0A, false, '9'},
    {"AE10", 0x0B, false, '0'}, {"AE11", 0x0C, false, VK_OEM_MINUS},
    {"AE12", 0x0D, false, VK_OEM_PLUS}, {"BKSP", 0x0E, false, VK_BACK},
    {"TAB", 0x0F, false, VK_TAB},
    {"AD01", 0x10, false, 'Q'}, {"AD02", 0x11, false, 'W'}, {"AD03", 0x12, false, 'E'},
    {"AD04", 0x13, false, 'R'}, {"AD05", 0x14, false, 'T'}, {"AD06", 0x15, false, 'Y'},
    {"AD07", 0x16, false, 'U'}, {"AD08", 0x17, false, 'I'}, {"AD09", 0x18, false, 'O'},
    {"AD10", 0x19, false, 'P'}, {"AD11", 0x1A, false, VK_OEM_4},
    {"AD12", 0x1B, false, VK_OEM_6}, {"RTRN", 0x1C, false, VK_RETURN},
    {"LCTL", 0x1D, false, VK_CONTROL},
    {"AC01", 0x1E, false, 'A'}, {"AC02", 0x1F, false, 'S'}, {"AC03", 0x20, false, 'D'},
    {"AC04", 0x21, false, 'F'}, {"AC05", 0x22, false, 'G'}, {"AC06", 0x23, false, 'H'},
    {"AC07", 0x24, false, 'J'}, {"AC08", 0x25, false, 'K'}, {"AC09", 0x26, false, 'L'},
    {"AC10", 0x27, false, VK_OEM_1}, {"AC11", 0x28, false, VK_OEM_7},
    {"TLDE", 0x29, false, VK_OEM_3}, {"LFSH", 0x2A, false, VK_SHIFT},
    {"BKSL", 0x2B, false, VK_OEM_5},
    {"AB01", 0x2C, false, 'Z'}, {"AB02", 0x2D, false, 'X'}, {"AB03", 0x2E, false, 'C'},
    {"AB04", 0x2F, false, 'V'}, {"AB05", 0x30, false, 'B'}, {"AB06", 0x31, false, 'N'},
    {"AB07", 0x32, false, 'M'}, {"AB08", 0x33, false, VK_OEM_COMMA},
    {"AB09", 0x34, false, VK_OEM_PERIOD}, {"AB10", 0x35, false, VK_OEM_2},
    {"RTSH", 0x36, false, VK_SHIFT}, {"KPMU", 0x37, false, VK_MULTIPLY},
    {"LALT", 0x38, false, VK_MENU}, {"SPCE", 0x39, false, VK_SPACE},
    {"CAPS", 0x3A, false, VK_CAPITAL},
    {"FK01", 0x3B, false, VK_F1}, {"FK02", 0x3C, false, VK_F2}, {"FK03", 0x3D, false, VK_F3},
    {"FK04", 0x3E, false, VK_F4}, {"FK05", 0x3F, false, VK_F5}, {"FK06", 0x40, false, VK_F6},
    {"FK07", 0x41, false, VK_F7}, {"FK08", 0x42, false, VK_F8}, {"FK09", 0x43, false, VK_F9},
    {"FK10", 0x44, false, VK_F10}, {"NMLK", 0x45, true, VK_NUMLOCK},
    {"SCLK", 0x46, false, VK_SCROLL},
    {"KP7", 0x47, false, VK_NUMPAD7}, {"KP8", 0x48, false, VK_NUMPAD8},
    {"KP9", 0x49, false, VK_NUMPAD9}, {"KPSU", 0x4A, false, VK_SUBTRACT},
    {"KP4", 0x4B, false, VK_NUMPAD4}, {"KP5", 0x4C, false, VK_NUMPAD5},
    {"KP6", 0x4D, false, VK_NUMPAD6}, {"KPAD", 0x4E, false, VK_ADD},
    {"KP1", 0x4F, false, VK_NUMPAD1}, {"KP2", 0x50, false, VK_NUMPAD2},
    {"KP3", 0x51, false, VK_NUMPAD3}, {"KP0", 0x52, false, VK_NUMPAD0},
    {"KPDL", 0x53, false, VK_DECIMAL}, {"LSGT", 0x56, false, VK_OEM_102},
    {"FK11", 0x57, false, VK_F11}, {"FK12", 0x58, false, VK_F12},
    {"KPEQ", 0x59, false, 0},
    {"FK13", 0x64, false, VK_F12 + 1}, {"FK14", 0x65, false, VK_F12 + 2},
    {"FK15", 0x66, false, VK_F12 + 3}, {"FK16", 0x67, false, VK_F12 + 4},
    {"FK17", 0x68, false, VK_F12 + 5}, {"FK18", 0x69, false, VK_F12 + 6},
    {"FK19", 0x6A, false, VK_F12 + 7}, {"FK20", 0x6B, false, VK_F12 + 8},
    {"FK21", 0x6C, false, VK_F12 + 9}, {"FK22", 0x6D, false, VK_F12 + 10},
    {"FK23", 0x6E, false, VK_F12 + 11}, {"FK24", 0x76, false, VK_F12 + 12},
    // The keys of Japanese and Brazilian keyboards.
    {"HKTG", 0x70, false, 0}, {"AB11", 0x73, false, 0}, {"HENK", 0x79, false, 0},
    {"MUHE", 0x7B, false, 0}, {"AE13", 0x7D, false, 0},
    // The keys an enhanced keyboard added, sent with the E0 prefix.
    {"KPEN", 0x1C, true, VK_RETURN}, {"RCTL", 0x1D, true, VK_CONTROL},
    {"KPDV", 0x35, true, VK_DIVIDE}, {"PRSC", 0x37, true, VK_SNAPSHOT},
    {"RALT", 0x38, true, VK_MENU}, {"HOME", 0x47, true, VK_HOME}, {"UP", 0x48, true, VK_UP},
    {"PGUP", 0x49, true, VK_PRIOR}, {"LEFT", 0x4B, true, VK_LEFT},
    {"RGHT", 0x4D, true, VK_RIGHT}, {"END", 0x4F, true, VK_END}, {"DOWN", 0x50, true, VK_DOWN},
    {"PGDN", 0x51, true, VK_NEXT}, {"INS", 0x52, true, VK_INSERT},
    {"DELE", 0x53, true, VK_DELETE}, {"LWIN", 0x5B, true, VK_LWIN},
    {"RWIN", 0x5C, true, VK_RWIN}, {"COMP", 0x5D, true, VK_APPS}, {"MENU", 0x5D, true, VK_APPS},
    // Pause sends E1 1D 45 and reads as 45 without the extended bit.
    {"PAUS", 0x45, false, VK_PAUSE},
};
// clang-format on

// A key's scan code as this file keeps it: the set-1 code, 0x100 for the extended bit.
constexpr unsigned kExtended = 0x100;
// Ctrl+Pause is Break, which the keyboard sends as E0 46.
constexpr unsigned kBreakScan = 0x46 | kExtended;
// The right Alt key, E0 38: what AltGr is on the keyboards of Windows layouts.
constexpr unsigned kRightAltScan = 0x38 | kExtended;

unsigned Code(const PhysicalKey& k) {
    return k.scan | (k.extended ? kExtended : 0);
}

// The key with XKB name `name` (up to 4 characters, not NUL-terminated when 4 long).
const PhysicalKey* ByName(const char* name) {
    char n[XkbKeyNameLength + 1] = {};
    std::memcpy(n, name, XkbKeyNameLength);
    for (const PhysicalKey& k : kKeys)
        if (std::strcmp(k.name, n) == 0)
            return &k;
    return nullptr;
}

// The PC keys by X keycode, read once per connection from the server's key names. Keycodes are
// the server's business (evdev, the older PC numbering, a VNC server's own), but the names of
// the PC keys are shared by every XKB keymap; a name the keymap knows only as an alias of
// another key's counts for that key.
struct ScanCodes {
    Display* display = nullptr;
    const PhysicalKey* key[256] = {};
};

void ReadScanCodes(Display* d, ScanCodes* out) {
    *out = ScanCodes{};
    out->display = d;
    XkbDescPtr kb = XkbGetMap(d, 0, XkbUseCoreKbd); // the keycode range
    if (!kb)
        return;
    XkbNamesPtr names = nullptr;
    if (XkbGetNames(d, XkbKeyNamesMask | XkbKeyAliasesMask, kb) == Success)
        names = kb->names;
    if (names) {
        if (names->keys) {
            for (int kc = kb->min_key_code; kc <= kb->max_key_code && kc < 256; ++kc)
                out->key[kc] = ByName(names->keys[kc].name);
            for (int i = 0; names->key_aliases && i < names->num_key_aliases; ++i) {
                const XkbKeyAliasRec& a = names->key_aliases[i];
                const PhysicalKey* k = ByName(a.alias);
                for (int kc = kb->min_key_code; k && kc <= kb->max_key_code && kc < 256; ++kc)
                    if (!out->key[kc] &&
                        std::memcmp(names->keys[kc].name, a.real, XkbKeyNameLength) == 0)
                        out->key[kc] = k;
            }
        }
    }
    XkbFreeKeyboard(kb, 0, True);
}

// The PC key that X key `keycode` is, by its XKB name; null when the server names it as no PC
// key (or names no keys).
const PhysicalKey* NamedKey(Display* d, unsigned keycode) {
    // NOTE: a cache of what the server said, not state of the program: it is read again only
    // for another connection.
    static ScanCodes cache;
    if (cache.display != d)
        ReadScanCodes(d, &cache);
    return keycode < 256 ? cache.key[keycode] : nullptr;
}

// The scan code of X key `keycode`, which gave virtual key `vk`: from the key's XKB name, or,
// on a server without names for it, from where `vk` sits on a US keyboard (0: unknown).
unsigned ScanCodeOf(Display* d, unsigned keycode, UINT vk) {
    if (const PhysicalKey* k = NamedKey(d, keycode))
        return Code(*k);
    for (const PhysicalKey& k : kKeys)
        if (vk && k.usVk == vk)
            return Code(k);
    return 0;
}

// What a key in NativeWindow::keysDown went down as: its virtual key, or this for a key that
// chooses the third level (AltGr), which Windows layouts treat as Ctrl+Alt.
constexpr unsigned char kAltGr = 0xFF;

bool IsAlt(unsigned char v) {
    return v == VK_MENU || v == kAltGr;
}
bool IsCtrl(unsigned char v) {
    return v == VK_CONTROL || v == kAltGr;
}

LPARAM KeyBits(unsigned code, bool context, bool wasDown, bool release) {
    LPARAM lp = 1 | LPARAM(code & 0xFF) << 16;
    if (code & kExtended)
        lp |= LPARAM(1) << 24;
    if (context)
        lp |= LPARAM(1) << 29;
    if (wasDown)
        lp |= LPARAM(1) << 30;
    if (release)
        lp |= LPARAM(1) << 31;
    return lp;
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
    // A key whose symbol names no virtual key (a French layout's digit row types &, é, ..., a
    // German one has ü, ö, ä, ß) is still a key: it takes the virtual key of its place on a US
    // keyboard, so its press, its release and the character it types all arrive. Keys a layout
    // made modifiers of its own (a group switch, Mode_switch) stay out: as their US keys (Alt,
    // Caps Lock) they would turn what is typed with them into system keys.
    if (!vk && !IsModifierKey(sym))
        if (const PhysicalKey* k = NamedKey(e.display, e.keycode & 0xFF))
            vk = k->usVk;
    if (!vk)
        return;
    unsigned ch = n == 1 ? static_cast<unsigned char>(text[0]) : 0;
    if (ch == 0x7F) // Delete produces no character message
        ch = 0;

    // The state of the keyboard follows the physical keys (X keycodes): right Shift pressed
    // while left Shift is down is a new press, not a repeat of VK_SHIFT.
    Window* top = LookupLiveWindow(core::TopLevelOf(h));
    core::NativeWindow* native = top && top->native ? top->native : w->native;
    unsigned char* keys = native->keysDown;
    const unsigned kc = e.keycode & 0xFF;
    const unsigned char was = keys[kc];
    bool anyOther = false, altOther = false, ctrlOther = false, altKey = false, ctrlKey = false;
    for (unsigned i = 0; i < 256; ++i)
        if (i != kc && keys[i]) {
            anyOther = true;
            altOther = altOther || IsAlt(keys[i]);
            ctrlOther = ctrlOther || IsCtrl(keys[i]);
            altKey = altKey || keys[i] == VK_MENU;
            ctrlKey = ctrlKey || keys[i] == VK_CONTROL;
        }
    // Ctrl and Alt held together choose a layout's AltGr characters, which X keeps on a level
    // of its own: what they type here is no character.
    if (altKey && ctrlKey)
        ch = 0;
    const bool altGr = sym == XK_ISO_Level3_Shift;
    if (vk == VK_PAUSE && ctrlOther)
        vk = VK_CANCEL; // Break
    if (!press && was && was != kAltGr)
        vk = was; // a key is released as what it was pressed as
    const bool isAlt = vk == VK_MENU;
    // AltGr's Alt is the right Alt, whichever key the layout puts the third level on.
    const unsigned code = vk == VK_CANCEL ? kBreakScan
                          : altGr         ? kRightAltScan
                                          : ScanCodeOf(e.display, kc, vk);

    // A keystroke belongs to the system while Alt is down without Ctrl (AltGr counts as both, so
    // what it types stays text), and F10's always does. The release of the last Alt key down is
    // the system's only when that Alt was pressed and released alone, the keyboard's way to the
    // menu bar; the release that ends a combination is an ordinary one.
    bool system, context;
    if (press) {
        const bool alt = altOther || isAlt;
        const bool ctrl = ctrlOther || vk == VK_CONTROL || altGr;
        system = (alt && !ctrl) || vk == VK_F10;
        context = system && alt; // WM_KEYDOWN's context code is always 0
    } else if (isAlt && !altOther) {
        system = native->altAlone && !ctrlOther;
        context = false;
    } else {
        system = (altOther && !ctrlOther) || vk == VK_F10;
        context = system && altOther;
    }
    const UINT msg =
        press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);

    // Windows layouts with AltGr report it as left Ctrl and right Alt together: Ctrl goes down
    // before Alt and comes up before it.
    constexpr unsigned kLeftCtrl = 0x1D;
    if (altGr && press && !was)
        PostInput(h, WM_KEYDOWN, VK_CONTROL, KeyBits(kLeftCtrl, false, false, false), e.time,
                  e.x_root, e.y_root);
    if (altGr && !press && was)
        PostInput(h, WM_KEYUP, VK_CONTROL, KeyBits(kLeftCtrl, false, true, true), e.time, e.x_root,
                  e.y_root);

    if (press) {
        if (!was)
            native->altAlone = isAlt && !anyOther;
        keys[kc] = altGr ? kAltGr : static_cast<unsigned char>(vk);
    } else {
        keys[kc] = 0;
    }
    PostInput(h, msg, vk, KeyBits(code, context, press ? was != 0 : true, !press), e.time, e.x_root,
              e.y_root, press ? ch : 0);
}

} // namespace velvix::x11
