// lifecycle.cpp - the messages a top-level window gets while it is created, shown, activated,
// given and denied the focus, hidden and destroyed, in order, with what they carry.
//
// The logs hold what arrives inside each call. What follows later through the X server (a
// window manager's focus changes) comes in an order no program can rely on, so only the state
// it settles in is compared: the focus and the foreground window once the step is over.
#include "probe.h"

using namespace probe;

namespace {

// Runs `call` and keeps the messages it sent, then pumps until `settled` (or 3 s).
std::vector<std::string> Step(const std::function<void()>& call,
                              const std::function<bool()>& settled) {
    Log().clear();
    call();
    std::vector<std::string> inside = Log();
    PumpUntil(settled, 3000);
    return inside;
}

} // namespace

int main() {
    Begin("lifecycle");

    std::vector<std::string> msgs;
    Log().clear();
    HWND main = MakeWindow("main", WS_OVERLAPPEDWINDOW, 100, 100, 320, 240);
    EmitList("create.msg", Log());

    // Created visible: the creation shows and activates it before CreateWindowExA returns.
    Log().clear();
    HWND visible = MakeWindow("visible", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 150, 120, 320, 240);
    EmitList("create_visible.msg", Log());
    Emit("create_visible.focus", NameOf(GetFocus()));
    Emit("create_visible.foreground", NameOf(GetForegroundWindow()));
    // Left to the end of the process: hiding the active window makes some systems wait for a
    // window manager that may not be there.
    msgs = Step([&] { ShowWindow(visible, SW_MINIMIZE); }, [] { return true; });
    EmitList("minimize.msg", msgs);
    Emit("minimize.iconic", IsIconic(visible) ? "TRUE" : "FALSE");

    BOOL was = TRUE;
    msgs = Step([&] { was = ShowWindow(main, SW_SHOW); }, [&] { return GetFocus() == main; });
    Emit("show.returned", was ? "nonzero" : "0");
    Emit("show.focus", NameOf(GetFocus()));
    Emit("show.foreground", NameOf(GetForegroundWindow()));
    EmitList("show.msg", msgs);

    msgs = Step([&] { was = ShowWindow(main, SW_SHOW); }, [] { return true; });
    Emit("show_again.returned", was ? "nonzero" : "0");
    EmitList("show_again.msg", msgs);

    // The focus inside the window: to a child, away to nobody, and back.
    Log().clear();
    HWND child = MakeWindow("child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, main);
    EmitList("create_child.msg", Log());
    HWND prev = nullptr;
    msgs = Step([&] { prev = SetFocus(child); }, [] { return true; });
    Emit("focus.child.returned", NameOf(prev));
    Emit("focus.child.getfocus", NameOf(GetFocus()));
    EmitList("focus.child.msg", msgs);

    msgs = Step([&] { prev = SetFocus(nullptr); }, [] { return true; });
    Emit("focus.null.returned", NameOf(prev));
    Emit("focus.null.getfocus", NameOf(GetFocus()));
    Emit("focus.null.foreground", NameOf(GetForegroundWindow()));
    EmitList("focus.null.msg", msgs);

    msgs = Step([&] { prev = SetFocus(main); }, [] { return true; });
    Emit("focus.back.returned", NameOf(prev));
    Emit("focus.back.getfocus", NameOf(GetFocus()));
    EmitList("focus.back.msg", msgs);

    // A second top-level window takes the activation, and gives it back when destroyed.
    HWND second = MakeWindow("second", WS_OVERLAPPEDWINDOW, 200, 150, 320, 240);
    msgs = Step([&] { ShowWindow(second, SW_SHOW); }, [&] { return GetFocus() == second; });
    Emit("activate.focus", NameOf(GetFocus()));
    Emit("activate.foreground", NameOf(GetForegroundWindow()));
    EmitList("activate.msg", msgs);

    msgs = Step([&] { DestroyWindow(second); }, [&] { return GetFocus() == main; });
    Emit("destroy_active.focus", NameOf(GetFocus()));
    Emit("destroy_active.foreground", NameOf(GetForegroundWindow()));
    EmitList("destroy_active.msg", msgs);

    msgs = Step([&] { was = ShowWindow(main, SW_HIDE); }, [] { return true; });
    Emit("hide.returned", was ? "nonzero" : "0");
    Emit("hide.focus", NameOf(GetFocus()));
    EmitList("hide.msg", msgs);

    BOOL ok = FALSE;
    msgs = Step([&] { ok = DestroyWindow(main); }, [] { return true; });
    Emit("destroy.returned", ok ? "TRUE" : "FALSE");
    Emit("destroy.iswindow.main", IsWindow(main) ? "TRUE" : "FALSE");
    Emit("destroy.iswindow.child", IsWindow(child) ? "TRUE" : "FALSE");
    EmitList("destroy.msg", msgs);
    return 0;
}
