/*
 * Draws a list of interface commands into a frame buffer on the CPU. Commands are painted in list
 * order, so later ones cover earlier ones, and each goes to the method for its kind. Rectangles
 * arrive in fractional pixels and are rounded only when drawn.
 */
#include "engine/window/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wh {

namespace {
// Callers round edges, not widths, so two rectangles with a common edge meet without a gap or an
// overlap.
int px(float v) { return static_cast<int>(std::lround(v)); }
}  // namespace

void UiPainter::paint(const std::vector<UiCommand>& commands, FrameBuffer& target) {
    for (const UiCommand& c : commands) paint(c, target);
}

void UiPainter::paint(const UiCommand& c, FrameBuffer& target) {
    switch (c.kind) {
        case UiCommand::Kind::Fill:
            fill(c, target);
            break;
        case UiCommand::Kind::Frame:
            frame(c, target);
            break;
        case UiCommand::Kind::Text:
            text(c, target);
            break;
        case UiCommand::Kind::Wheel:
            wheel(c, target);
            break;
    }
}

void UiPainter::fill(const UiCommand& c, FrameBuffer& target) {
    const ScreenRect& r = c.rect;
    const float amount = std::clamp(c.fill, 0.0F, 1.0F);
    if (amount <= 0.0F || c.color.a <= 0.0F) return;
    // A full radial fill is the whole rectangle, so it takes this shorter way too.
    if (c.fillMethod == ImageFill::Horizontal || amount >= 1.0F) {
        // The bar grows from the left: an amount of 0.25 on a width of 200 fills 50 pixels.
        target.fillRect(px(r.x), px(r.y), px(r.x + r.w * amount), px(r.bottom()), c.color);
        return;
    }
    // Radial: a sector growing clockwise from the top.
    const Vec2 mid = r.centre();
    const float limit = amount * 2.0F * std::numbers::pi_v<float>;
    for (int y = std::max(0, px(r.y)); y < std::min(target.height(), px(r.bottom())); ++y) {
        for (int x = std::max(0, px(r.x)); x < std::min(target.width(), px(r.right())); ++x) {
            // Taken at the pixel's centre. Passing x first and the upward distance second puts
            // angle 0 at the top and makes it grow clockwise, so a pixel straight to the right has
            // a quarter turn.
            float a = std::atan2(static_cast<float>(x) + 0.5F - mid.x, mid.y - static_cast<float>(y) - 0.5F);
            // atan2 gives the left half negative angles; a full turn is added so that they follow
            // on from the right half. A pixel straight to the left becomes three quarters of a
            // turn.
            if (a < 0.0F) a += 2.0F * std::numbers::pi_v<float>;
            if (a <= limit) target.blend(x, y, c.color, 255);
        }
    }
}

void UiPainter::frame(const UiCommand& c, FrameBuffer& target) {
    const ScreenRect& r = c.rect;
    // At least one pixel, so a thin frame does not vanish on a small screen.
    const int t = std::max(1, px(c.thickness));
    const int x0 = px(r.x);
    const int y0 = px(r.y);
    const int x1 = px(r.right());
    const int y1 = px(r.bottom());
    target.fillRect(x0, y0, x1, y0 + t, c.color);
    target.fillRect(x0, y1 - t, x1, y1, c.color);
    // The sides run between the top and bottom strips, so the corners are not painted twice.
    target.fillRect(x0, y0 + t, x0 + t, y1 - t, c.color);
    target.fillRect(x1 - t, y0 + t, x1, y1 - t, c.color);
}

void UiPainter::text(const UiCommand& c, FrameBuffer& target) {
    const int wrap = c.rect.w >= 1.0F ? px(c.rect.w) : 0;
    const TextMask& m = fonts_.text(c.text, px(c.fontPixels), wrap);
    if (m.width == 0 || c.color.a <= 0.0F) return;
    const Vec2 mid = c.rect.centre();
    // The text is centred on the rectangle without being clipped to it; a mask larger than the
    // rectangle sticks out equally on both sides.
    const int left = px(mid.x - static_cast<float>(m.width) * 0.5F);
    const int top = px(mid.y - static_cast<float>(m.height) * 0.5F);
    for (int y = 0; y < m.height; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= target.height()) continue;
        for (int x = 0; x < m.width; ++x) {
            // The mask is stored row by row, and its value becomes the strength of the blend,
            // which keeps the edges of the letters smooth.
            const int cov = m.coverage[static_cast<std::size_t>(y) * m.width + x];
            if (cov != 0) target.blend(left + x, ty, c.color, cov);
        }
    }
}

void UiPainter::wheel(const UiCommand& c, FrameBuffer& target) {
    const Vec2 mid = c.rect.centre();
    const float radius = 0.5F * std::min(c.rect.w, c.rect.h);
    if (radius < 2.0F) return;
    // Full turn input of 1 or -1 is a quarter turn; positive values go clockwise, so at 1 the
    // marker points right.
    const float angle = std::clamp(c.turn, -1.0F, 1.0F) * 0.5F * std::numbers::pi_v<float>;
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    const Color rim = c.color;
    const Color marker{0.95F, 0.75F, 0.2F, c.color.a};
    const Color hub{rim.r * 0.6F, rim.g * 0.6F, rim.b * 0.6F, c.color.a};
    const float rimInner = radius * 0.78F;
    const float spoke = radius * 0.09F;
    for (int y = std::max(0, px(mid.y - radius)); y < std::min(target.height(), px(mid.y + radius)); ++y) {
        for (int x = std::max(0, px(mid.x - radius)); x < std::min(target.width(), px(mid.x + radius)); ++x) {
            const float dx = static_cast<float>(x) + 0.5F - mid.x;
            const float dy = static_cast<float>(y) + 0.5F - mid.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > radius) continue;
            // Into the wheel's own frame, turned back by its angle.
            const float u = dx * cs + dy * sn;
            const float v = -dx * sn + dy * cs;
            // The distance picks the part: at a radius of 100 the rim starts at 78 and the hub
            // ends at 22.
            if (d >= rimInner) {
                // The test on v keeps the marker to the top of the rim; u alone would match the
                // bottom as well.
                const bool top = v < 0.0F && std::fabs(u) < spoke * 1.2F;
                target.blend(x, y, top ? marker : rim, 255);
            } else if (d < radius * 0.22F) {
                // Tested before the spokes, so the hub covers the place where they meet.
                target.blend(x, y, hub, 255);
            } else if (std::fabs(v) < spoke || (v > 0.0F && std::fabs(u) < spoke)) {
                // One bar across and one from the hub down make three spokes; the pixels between
                // them are left as they were.
                target.blend(x, y, rim, 255);
            }
        }
    }
}

}  // namespace wh
