// region.cpp - region objects on pixman's region32 (a well-kept region library, rather than
// hand-written band algebra): CreateRectRgn, ExtCreateRegion, CombineRgn, PtInRegion, GetRgnBox,
// GetRegionData.
//
// ExtCreateRegion applies its XFORM to every rectangle (x' = x eM11 + y eM21 + eDx,
// y' = x eM12 + y eM22 + eDy). A pixel belongs to the result when its centre lies inside a
// transformed rectangle; a centre exactly on an edge goes to the shape left of or above that
// edge, so edges that fall between whole coordinates round to the nearest one, halves upward.
// A transform that maps corners onto whole coordinates (translations, whole scales, flips,
// quarter turns) gives exactly the rectangles it maps to, and rectangles that tiled before
// still tile after. Scales and flips keep rectangles rectangles; a rotation or shear turns each
// into a parallelogram, which is laid down one pixel row at a time.
#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/internal.h"

namespace velvix_platform {

GdiRegion::GdiRegion() : GdiObject(Kind) {
    pixman_region32_init(&region);
}
GdiRegion::~GdiRegion() {
    pixman_region32_fini(&region);
}

int RegionType(const pixman_region32_t* r) {
    const int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(r));
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool WindowOwnsRegion(HGDIOBJ region) {
    bool owned = false;
    velvix::core::ForEachWindow(
        [&](const velvix::core::Window* w) { owned = owned || (region && w->region == region); });
    return owned;
}

} // namespace velvix_platform

using namespace velvix_platform;

namespace {

HRGN Insert(std::unique_ptr<GdiRegion> region) {
    return static_cast<HRGN>(GdiInsert(std::move(region)));
}

void Normalise(int& a, int& b) {
    if (a > b)
        std::swap(a, b);
}

// Rotated and sheared rectangles are laid down one pixel row each (about 0.25 us a row): past
// this many rows in one call, far taller than any screen, ExtCreateRegion fails rather than
// spend seconds and gigabytes on a few huge rectangles turned by a small angle.
constexpr int64_t kMaxTransformedRows = int64_t(1) << 20;

struct Point {
    double x, y;
};

// The first whole coordinate whose pixel centre (c + 0.5) lies past `edge`: the edge rounded
// to the nearest whole coordinate, halves upward.
int32_t PixelEdge(double edge) {
    return static_cast<int32_t>(std::floor(edge + 0.5));
}

// Builds the boxes of `rects` under the transform `m`. False when the transform is not finite,
// sends a corner outside the int range, or would need more than kMaxTransformedRows rows.
bool TransformRects(const XFORM& m, const std::vector<RECT>& rects,
                    std::vector<pixman_box32_t>* boxes) {
    const double m11 = m.eM11, m12 = m.eM12, m21 = m.eM21, m22 = m.eM22, dx = m.eDx, dy = m.eDy;
    auto apply = [&](double x, double y) {
        return Point{x * m11 + y * m21 + dx, x * m12 + y * m22 + dy};
    };
    auto representable = [](const Point& p) {
        const double lo = double(INT32_MIN), hi = double(INT32_MAX);
        return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= lo && p.x <= hi && p.y >= lo &&
               p.y <= hi;
    };
    const bool axisAligned = m12 == 0 && m21 == 0;
    int64_t rows = 0;
    for (const RECT& rc : rects) {
        const Point p[4] = {apply(rc.left, rc.top), apply(rc.right, rc.top),
                            apply(rc.right, rc.bottom), apply(rc.left, rc.bottom)};
        for (const Point& q : p)
            if (!representable(q))
                return false;
        if (axisAligned) { // scales and flips: still a rectangle, whose corners may swap
            const int32_t x0 = PixelEdge(std::min(p[0].x, p[2].x)),
                          x1 = PixelEdge(std::max(p[0].x, p[2].x)),
                          y0 = PixelEdge(std::min(p[0].y, p[2].y)),
                          y1 = PixelEdge(std::max(p[0].y, p[2].y));
            if (x0 < x1 && y0 < y1)
                boxes->push_back({x0, y0, x1, y1});
            continue;
        }
        // A parallelogram: each pixel row whose centre line crosses it gets the span between
        // the two edges that line meets (an edge counts from just below its upper end down to
        // its lower end, so a line through a corner meets exactly two edges).
        double top = p[0].y, bottom = p[0].y;
        for (const Point& q : p)
            top = std::min(top, q.y), bottom = std::max(bottom, q.y);
        const int32_t firstRow = PixelEdge(top), endRow = PixelEdge(bottom);
        rows += int64_t(endRow) - firstRow;
        if (rows > kMaxTransformedRows)
            return false;
        for (int32_t y = firstRow; y < endRow; ++y) {
            const double c = y + 0.5;
            double left = HUGE_VAL, right = -HUGE_VAL;
            for (int i = 0; i < 4; ++i) {
                const Point& a = p[i];
                const Point& b = p[(i + 1) % 4];
                if (a.y == b.y || c <= std::min(a.y, b.y) || c > std::max(a.y, b.y))
                    continue;
                const double x = a.x + (c - a.y) * (b.x - a.x) / (b.y - a.y);
                left = std::min(left, x), right = std::max(right, x);
            }
            if (left > right)
                continue;
            const int32_t x0 = PixelEdge(left), x1 = PixelEdge(right);
            if (x0 < x1)
                boxes->push_back({x0, y, x1, y + 1});
        }
    }
    return true;
}

} // namespace

extern "C" {

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) {
    auto r = std::make_unique<GdiRegion>();
    Normalise(x1, x2);
    Normalise(y1, y2);
    // From the corners, not a width: INT_MIN to INT_MAX is wider than an int can say.
    if (x1 < x2 && y1 < y2) {
        const pixman_box32_t box = {x1, y1, x2, y2};
        pixman_region32_fini(&r->region);
        pixman_region32_init_with_extents(&r->region, &box);
    }
    return Insert(std::move(r));
}

HRGN WINAPI ExtCreateRegion(const XFORM* lpx, DWORD nCount, const RGNDATA* lpData) {
    if (!lpData || nCount < sizeof(RGNDATAHEADER))
        return nullptr;
    const RGNDATAHEADER& h = lpData->rdh;
    if (h.dwSize != sizeof(RGNDATAHEADER) || h.iType != RDH_RECTANGLES)
        return nullptr;
    // The rectangles must lie inside the block the caller says it gave us.
    if (uint64_t(h.nCount) * sizeof(RECT) > uint64_t(nCount) - sizeof(RGNDATAHEADER))
        return nullptr;
    std::vector<RECT> rects;
    rects.reserve(h.nCount);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(lpData) + sizeof(RGNDATAHEADER);
    for (DWORD i = 0; i < h.nCount; ++i) {
        RECT rc;
        std::memcpy(&rc, p + i * sizeof(RECT), sizeof rc);
        if (rc.left < rc.right && rc.top < rc.bottom)
            rects.push_back(rc);
    }
    std::vector<pixman_box32_t> boxes;
    if (lpx) {
        if (!TransformRects(*lpx, rects, &boxes))
            return nullptr;
    } else {
        boxes.reserve(rects.size());
        for (const RECT& rc : rects)
            boxes.push_back({rc.left, rc.top, rc.right, rc.bottom});
    }
    auto r = std::make_unique<GdiRegion>();
    // Rectangles may overlap or come in any order; pixman sorts and merges them in one go.
    pixman_region32_fini(&r->region);
    if (!pixman_region32_init_rects(&r->region, boxes.data(), int(boxes.size())))
        return nullptr;
    return Insert(std::move(r));
}

int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
    GdiRegion* dst = GdiLookupAs<GdiRegion>(hrgnDst);
    GdiRegion* a = GdiLookupAs<GdiRegion>(hrgnSrc1);
    GdiRegion* b = iMode == RGN_COPY ? a : GdiLookupAs<GdiRegion>(hrgnSrc2);
    if (!dst || !a || !b)
        return ERROR;
    pixman_region32_t out;
    pixman_region32_init(&out);
    pixman_bool_t ok = 1;
    switch (iMode) {
    case RGN_AND:
        ok = pixman_region32_intersect(&out, &a->region, &b->region);
        break;
    case RGN_OR:
        ok = pixman_region32_union(&out, &a->region, &b->region);
        break;
    case RGN_DIFF:
        ok = pixman_region32_subtract(&out, &a->region, &b->region);
        break;
    case RGN_XOR: {
        pixman_region32_t ab, ba;
        pixman_region32_init(&ab);
        pixman_region32_init(&ba);
        ok = pixman_region32_subtract(&ab, &a->region, &b->region) &&
             pixman_region32_subtract(&ba, &b->region, &a->region) &&
             pixman_region32_union(&out, &ab, &ba);
        pixman_region32_fini(&ab);
        pixman_region32_fini(&ba);
        break;
    }
    case RGN_COPY:
        ok = pixman_region32_copy(&out, &a->region);
        break;
    default:
        ok = 0;
    }
    if (!ok) {
        pixman_region32_fini(&out);
        return ERROR;
    }
    pixman_region32_fini(&dst->region);
    dst->region = out; // pixman regions move by value
    return RegionType(&dst->region);
}

BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y) {
    GdiRegion* r = GdiLookupAs<GdiRegion>(hrgn);
    return r && pixman_region32_contains_point(&r->region, x, y, nullptr) ? TRUE : FALSE;
}

int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc) {
    GdiRegion* r = GdiLookupAs<GdiRegion>(hrgn);
    if (!r || !lprc)
        return ERROR;
    const pixman_box32_t* e = pixman_region32_extents(&r->region);
    *lprc = RECT{e->x1, e->y1, e->x2, e->y2};
    if (RegionType(&r->region) == NULLREGION)
        *lprc = RECT{0, 0, 0, 0};
    return RegionType(&r->region);
}

DWORD WINAPI GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData) {
    GdiRegion* r = GdiLookupAs<GdiRegion>(hrgn);
    if (!r)
        return 0;
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&r->region, &n);
    const DWORD needed = DWORD(sizeof(RGNDATAHEADER) + sizeof(RECT) * size_t(n));
    if (!lpRgnData)
        return needed;
    if (nCount < needed)
        return 0;
    RGNDATAHEADER h = {};
    h.dwSize = sizeof(RGNDATAHEADER);
    h.iType = RDH_RECTANGLES;
    h.nCount = DWORD(n);
    h.nRgnSize = DWORD(sizeof(RECT) * size_t(n));
    GetRgnBox(hrgn, &h.rcBound);
    std::memcpy(lpRgnData, &h, sizeof h);
    uint8_t* p = reinterpret_cast<uint8_t*>(lpRgnData) + sizeof h;
    for (int i = 0; i < n; ++i) {
        const RECT rc = {boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2};
        std::memcpy(p + i * sizeof(RECT), &rc, sizeof rc);
    }
    return needed;
}

} // extern "C"
