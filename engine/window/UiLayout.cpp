/*
 * Works out rectangles in screen pixels, with y counting down, from anchors, offsets and a unit of
 * pixels per reference pixel. scaleFor() gives that unit and screen() the outermost placement;
 * place() is then applied from parent to child, each child using its parent's result. The
 * functions keep no state, so the same input gives the same layout.
 */
#include "engine/window/UiLayout.h"

#include <algorithm>

namespace wh {

namespace {

// Stretched over the parent's whole width (x) or height (y) without offsets.
bool spansX(const UiRect& r) {
    // Compared exactly: with any offset at all the element counts as inset and stays within the
    // safe area.
    return r.anchorMin.x == 0.0F && r.anchorMax.x == 1.0F && r.offsetMin.x == 0.0F && r.offsetMax.x == 0.0F;
}
bool spansY(const UiRect& r) {
    return r.anchorMin.y == 0.0F && r.anchorMax.y == 1.0F && r.offsetMin.y == 0.0F && r.offsetMax.y == 0.0F;
}

}  // namespace

float UiLayout::scaleFor(int width, int height, float dpi) {
    if (width <= 0 || height <= 0) return 1.0F;
    // The tighter direction decides, so the whole reference screen fits: 1920x1080 gives 1.5.
    const float fit =
        std::min(static_cast<float>(width) / kReferenceWidth, static_cast<float>(height) / kReferenceHeight);
    if (dpi <= 0.0F) return fit;
    // Never below the reference size, so text stays readable on a coarse display.
    return std::min(fit, std::max(1.0F, dpi / kPhoneDpi));
}

Placement UiLayout::screen(int width, int height, const Insets& safeArea) {
    const ScreenRect all{0.0F, 0.0F, static_cast<float>(width), static_cast<float>(height)};
    // Each inset is held to half the screen, so opposite ones cannot cross and the safe area never
    // has a negative size.
    const float left = std::clamp(safeArea.left, 0.0F, all.w * 0.5F);
    const float right = std::clamp(safeArea.right, 0.0F, all.w * 0.5F);
    const float top = std::clamp(safeArea.top, 0.0F, all.h * 0.5F);
    const float bottom = std::clamp(safeArea.bottom, 0.0F, all.h * 0.5F);
    return Placement{all, ScreenRect{left, top, all.w - left - right, all.h - top - bottom}};
}

ScreenRect UiLayout::place(const UiRect& rect, const ScreenRect& parent, float unit) {
    // Anchors and offsets count up from the bottom; the screen counts down.
    const float left = parent.x + rect.anchorMin.x * parent.w + rect.offsetMin.x * unit;
    const float right = parent.x + rect.anchorMax.x * parent.w + rect.offsetMax.x * unit;
    // With a parent 720 high at y 0, both anchors at 0, offsets 10 and 60 and a unit of 1, bottom
    // is 710 and top 660, which makes a height of 50.
    const float bottom = parent.bottom() - (rect.anchorMin.y * parent.h + rect.offsetMin.y * unit);
    const float top = parent.bottom() - (rect.anchorMax.y * parent.h + rect.offsetMax.y * unit);
    // Edges that cross give an empty rectangle, not a negative size.
    return ScreenRect{left, top, std::max(0.0F, right - left), std::max(0.0F, bottom - top)};
}

Placement UiLayout::place(const UiRect& rect, const Placement& parent, float unit) {
    const ScreenRect r = place(rect, parent.area, unit);
    Placement p{r, r};
    // A bar or backdrop across the parent reaches its edges, under a notch,
    // while what it holds stays in the safe area.
    if (spansX(rect)) {
        // Only drawn is widened; area keeps the safe position. With an inset of 40 on the left, a
        // full-width bar is drawn from x 0 while its children are laid out from 40.
        p.drawn.x = parent.drawn.x;
        p.drawn.w = parent.drawn.w;
    }
    if (spansY(rect)) {
        p.drawn.y = parent.drawn.y;
        p.drawn.h = parent.drawn.h;
    }
    return p;
}

ScreenRect UiLayout::scaled(const ScreenRect& rect, float factor) {
    const Vec2 c = rect.centre();
    const float w = rect.w * factor;
    const float h = rect.h * factor;
    // Half of the change goes to each side: 100 wide at factor 1.2 becomes 120 and starts 10
    // further left.
    return ScreenRect{c.x - w * 0.5F, c.y - h * 0.5F, w, h};
}

ScreenRect UiLayout::banner(int width, int height, AdAnchor anchor, const ScreenRect& area, float unit) {
    const float bw = static_cast<float>(width) * unit;
    const float bh = static_cast<float>(height) * unit;
    // Both axes start centred, and each switch below moves only the axis its anchors name. Top and
    // Bottom therefore keep this x: 320 points at a unit of 1.5 are 480 pixels, placed at 400 in
    // an area 1280 wide.
    float x = area.x + (area.w - bw) * 0.5F;
    float y = area.y + (area.h - bh) * 0.5F;
    switch (anchor) {
        case AdAnchor::TopLeft:
        case AdAnchor::BottomLeft:
            x = area.x;
            break;
        case AdAnchor::TopRight:
        case AdAnchor::BottomRight:
            x = area.right() - bw;
            break;
        default:
            break;
    }
    switch (anchor) {
        case AdAnchor::TopLeft:
        case AdAnchor::Top:
        case AdAnchor::TopRight:
            y = area.y;
            break;
        case AdAnchor::BottomLeft:
        case AdAnchor::Bottom:
        case AdAnchor::BottomRight:
            y = area.bottom() - bh;
            break;
        default:
            break;
    }
    return ScreenRect{x, y, bw, bh};
}

bool UiLayout::overlap(const ScreenRect& a, const ScreenRect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap, and
    // freeSpot() may put one right against another.
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

ScreenRect UiLayout::freeSpot(float w, float h, const ScreenRect& area, const std::vector<ScreenRect>& taken) {
    const float left = area.x;
    // Assumes that the spot fits: with w wider than the area, this lies left of the area's own
    // edge.
    const float right = area.right() - w;
    const float middle = area.x + (area.w - w) * 0.5F;
    const float top = area.y;
    const float bottom = area.bottom() - h;
    const float centre = area.y + (area.h - h) * 0.5F;
    const Vec2 spots[] = {{left, top},   {right, top},     {left, bottom}, {right, bottom},
                          {middle, top}, {middle, bottom}, {left, centre}, {right, centre}};
    for (const Vec2& at : spots) {
        const ScreenRect r{at.x, at.y, w, h};
        if (std::none_of(taken.begin(), taken.end(), [&](const ScreenRect& t) { return overlap(r, t); })) return r;
    }
    return ScreenRect{left, top, w, h};
}

}  // namespace wh
