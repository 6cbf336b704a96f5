// paintupdate.cpp - GetUpdateRect: the bounding rectangle of what is owed, before painting.
#include "probe.h"

using namespace probe;

int main() {
    Begin("paintupdate");
    HWND h = MakeWindow("main", WS_POPUP, 100, 100, 200, 150);
    Ready(h);
    PumpUntil([&] { return !GetUpdateRect(h, nullptr, FALSE); }, 3000);
    struct Case {
        const char* name;
        std::vector<RECT> rects;
    };
    const Case cases[] = {
        {"none", {}},
        {"partial", {RECT{10, 20, 50, 60}}},
        {"two", {RECT{10, 10, 20, 20}, RECT{50, 50, 60, 70}}},
        {"clipped", {RECT{150, 100, 400, 400}}},
        {"outside", {RECT{300, 300, 400, 400}}},
    };
    for (const Case& c : cases) {
        ValidateRect(h, nullptr);
        for (const RECT& r : c.rects)
            InvalidateRect(h, &r, TRUE);
        RECT u = {-1, -1, -1, -1};
        const BOOL owed = GetUpdateRect(h, &u, FALSE);
        Emit(std::string("update.") + c.name + ".returned", owed ? "nonzero" : "0");
        Emit(std::string("update.") + c.name + ".rect", RectText(u));
    }
    return 0;
}
