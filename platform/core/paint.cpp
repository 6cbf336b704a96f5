// paint.cpp - painting bookkeeping: each window's update region (the invalid part of its client
// area), the calls that add to it and take from it (InvalidateRect/Rgn, ValidateRect/Rgn, the
// native window's exposures through Invalidate), and BeginPaint, which hands the region's
// bounding box in rcPaint and validates it. A window with a non-empty update region is owed a
// WM_PAINT (queue.cpp makes it when nothing else waits).
#include <algorithm>
#include <cstring>

#include <pixman.h>

#include "platform/core/internal.h"
#include "platform/gdi/region.h"

namespace velvix::core {

Window::Window() : update(new pixman_region32_t) {
    pixman_region32_init(update);
}

Window::~Window() {
    pixman_region32_fini(update);
    delete update;
}

namespace {

int ClientWidth(const Window* w) {
    return std::max(0, int(w->client.right - w->client.left));
}
int ClientHeight(const Window* w) {
    return std::max(0, int(w->client.bottom - w->client.top));
}

// `r` clipped to the client area of `w` (null: the whole client area) into `out`.
void ClipToClient(const Window* w, const pixman_region32_t* r, pixman_region32_t* out) {
    pixman_region32_init_rect(out, 0, 0, unsigned(ClientWidth(w)), unsigned(ClientHeight(w)));
    if (r)
        pixman_region32_intersect(out, out, r);
}

// The region of the GDI object `rgn`; null for a stale or foreign handle.
const pixman_region32_t* RegionOf(HRGN rgn) {
    auto* r = velvix_platform::GdiLookupAs<velvix_platform::GdiRegion>(rgn);
    return r ? &r->region : nullptr;
}

RECT BoundingBox(const Window* w) {
    const pixman_box32_t* b = pixman_region32_extents(w->update);
    if (!NeedsPaint(w))
        return RECT{0, 0, 0, 0};
    return RECT{b->x1, b->y1, b->x2, b->y2};
}

// Sends WM_ERASEBKGND when an erase is owed; true when the procedure erased.
bool EraseNow(HWND h) {
    Window* w = LookupLiveWindow(h);
    if (!w || !w->erase)
        return false;
    w->erase = false;
    return SendMessageA(h, WM_ERASEBKGND, WPARAM(GetDC(h)), 0) != 0;
}

template <class F> BOOL ForWindowOrAll(HWND h, F f) {
    if (h) {
        Window* w = LookupLiveWindow(h);
        if (!w)
            return FALSE;
        f(w);
        return TRUE;
    }
    // Null stands for every window (of this program: the only ones we can reach).
    ForEachWindow([&](Window* w) {
        if (!w->destroying)
            f(w);
    });
    return TRUE;
}

} // namespace

void Invalidate(Window* w, const pixman_region32_t* r, bool erase) {
    pixman_region32_t added;
    ClipToClient(w, r, &added);
    if (pixman_region32_not_empty(&added)) {
        pixman_region32_union(w->update, w->update, &added);
        w->erase = w->erase || erase;
    }
    pixman_region32_fini(&added);
}

void InvalidateClientRect(Window* w, const RECT* r, bool erase) {
    if (!r) {
        Invalidate(w, nullptr, erase);
        return;
    }
    if (r->right <= r->left || r->bottom <= r->top)
        return;
    pixman_region32_t rr;
    pixman_region32_init_rect(&rr, r->left, r->top, unsigned(r->right - r->left),
                              unsigned(r->bottom - r->top));
    Invalidate(w, &rr, erase);
    pixman_region32_fini(&rr);
}

void Validate(Window* w, const pixman_region32_t* r) {
    if (r)
        pixman_region32_subtract(w->update, w->update, r);
    else
        pixman_region32_clear(w->update);
    // Nothing left to paint: no erase is owed either.
    if (!NeedsPaint(w))
        w->erase = false;
}

bool NeedsPaint(const Window* w) {
    return pixman_region32_not_empty(w->update);
}

} // namespace velvix::core

using namespace velvix::core;

extern "C" {

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* r, BOOL erase) {
    return ForWindowOrAll(hWnd, [&](Window* w) { InvalidateClientRect(w, r, erase != FALSE); });
}

BOOL WINAPI InvalidateRgn(HWND hWnd, HRGN rgn, BOOL erase) {
    const pixman_region32_t* r = RegionOf(rgn);
    if (rgn && !r)
        return FALSE;
    return ForWindowOrAll(hWnd, [&](Window* w) { Invalidate(w, r, erase != FALSE); });
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* r) {
    // Without a window, every window is invalidated and repainted instead, as documented.
    if (!hWnd)
        return InvalidateRect(nullptr, nullptr, TRUE);
    Window* w = LookupLiveWindow(hWnd);
    if (!w)
        return FALSE;
    if (!r) {
        Validate(w, nullptr);
        return TRUE;
    }
    pixman_region32_t rr;
    pixman_region32_init_rect(&rr, r->left, r->top, unsigned(std::max(0, r->right - r->left)),
                              unsigned(std::max(0, r->bottom - r->top)));
    Validate(w, &rr);
    pixman_region32_fini(&rr);
    return TRUE;
}

BOOL WINAPI ValidateRgn(HWND hWnd, HRGN rgn) {
    Window* w = LookupLiveWindow(hWnd);
    const pixman_region32_t* r = RegionOf(rgn);
    if (!w || (rgn && !r))
        return FALSE;
    Validate(w, r);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT r, BOOL erase) {
    Window* w = LookupLiveWindow(hWnd);
    if (!w)
        return FALSE;
    if (erase)
        EraseNow(hWnd);
    if (!(w = LookupLiveWindow(hWnd)))
        return FALSE;
    if (r)
        *r = BoundingBox(w);
    return NeedsPaint(w) ? TRUE : FALSE;
}

int WINAPI GetUpdateRgn(HWND hWnd, HRGN rgn, BOOL erase) {
    Window* w = LookupLiveWindow(hWnd);
    auto* out = velvix_platform::GdiLookupAs<velvix_platform::GdiRegion>(rgn);
    if (!w || !out)
        return ERROR;
    if (erase)
        EraseNow(hWnd);
    if (!(w = LookupLiveWindow(hWnd)))
        return ERROR;
    pixman_region32_copy(&out->region, w->update);
    return velvix_platform::RegionType(&out->region);
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
    Window* w = LookupLiveWindow(hWnd);
    if (!w)
        return FALSE;
    if (NeedsPaint(w) && w->visible)
        CallProc(w, WM_PAINT, 0, 0);
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT ps) {
    Window* w = LookupLiveWindow(hWnd);
    if (!w || !ps)
        return nullptr;
    std::memset(ps, 0, sizeof *ps);
    ps->hdc = GetDC(hWnd);
    ps->rcPaint = BoundingBox(w);
    const bool erase = w->erase;
    Validate(w, nullptr);
    if (erase)
        ps->fErase = SendMessageA(hWnd, WM_ERASEBKGND, WPARAM(ps->hdc), 0) ? FALSE : TRUE;
    return ps->hdc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT*) {
    return TRUE;
}

} // extern "C"
