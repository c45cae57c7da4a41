/*
 * Keeps a set of paper slips and writes them as filled quads into the element's Sketch. Activation
 * reads the reduced-motion preference, scatters the slips and draws them once; after that each
 * update moves and redraws them, unless motion is reduced or no frame time has passed. Positions
 * stay in the element's pixels until draw divides them by its size.
 */
#include "game/mission/results/Confetti.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "platform/runtime.h"
#include "platform/vehicle.h"

namespace wh {

namespace {

constexpr float kTau = 2.0F * std::numbers::pi_v<float>;
constexpr float kSwayPixels = 40.0F;  // side to side while falling
constexpr float kBackShade = 0.65F;   // a slip's back against its face

const Color kColors[] = {{1.0F, 0.3F, 0.3F, 1.0F},    {1.0F, 0.82F, 0.2F, 1.0F},  {0.3F, 0.62F, 1.0F, 1.0F},
                         {0.35F, 0.85F, 0.45F, 1.0F}, {0.85F, 0.45F, 1.0F, 1.0F}, {1.0F, 0.6F, 0.25F, 1.0F}};

}  // namespace

float Confetti::unit() {
    // Unsigned arithmetic wraps on overflow. The top 24 bits over 2^24 fit a float exactly, so the
    // result stays below 1, which keeps the colour index in scatter within kColors.
    seed_ = seed_ * 1664525U + 1013904223U;
    return static_cast<float>(seed_ >> 8) / 16777216.0F;
}

Vec2 Confetti::area() const {
    const UiRect* rect = object().find<UiRect>();
    if (rect == nullptr) return {1.0F, 1.0F};
    return {rect->offsetMax.x - rect->offsetMin.x, rect->offsetMax.y - rect->offsetMin.y};
}

void Confetti::activated() {
    still_ = runtime().prefs().getInt(VehicleCamera::kReducedMotionKey, 0) == 1;
    const Vec2 size = area();
    scatter(size);
    draw(size);
}

void Confetti::scatter(Vec2 size) {
    slips_.clear();
    for (int i = 0; i < Count; ++i) {
        Slip s;
        // In motion they start above the top and in its upper half, so some show at once;
        // still, they lie over the top quarter.
        const float band = still_ ? 0.25F : 1.1F;
        // Band 1.1 gives heights from 0.45 to 1.55 of the element's, band 0.25 from 0.875 to
        // 1.125.
        s.at = {unit() * size.x, size.y * (1.0F - band * 0.5F + unit() * band)};
        s.fall = FallSpeed * (1.0F + unit() * 0.6F);
        s.spin = unit() * kTau;
        s.spinRate = (unit() - 0.5F) * 6.0F;
        s.flip = unit() * kTau;
        s.flipRate = 3.0F + unit() * 6.0F;
        s.sway = unit() * kTau;
        s.size = {16.0F + unit() * 10.0F, 9.0F + unit() * 5.0F};
        s.color = kColors[static_cast<std::size_t>(unit() * static_cast<float>(std::size(kColors)))];
        slips_.push_back(s);
    }
}

void Confetti::update() {
    if (still_) return;
    const float dt = runtime().time().frameSeconds();
    if (dt <= 0.0F) return;
    const Vec2 size = area();
    move(dt, size);
    draw(size);
}

// Slips are reused in place. A slip's long side exceeds half its diagonal, so at any spin it is
// wholly past the edge when it wraps.
void Confetti::move(float dt, Vec2 size) {
    for (Slip& s : slips_) {
        s.sway += dt * 2.2F;
        s.at.y -= s.fall * dt;
        // The cosine drives the sideways speed, not the offset: 40 pixels a second over 2.2
        // radians a second swings a slip about 18 pixels either way.
        s.at.x += std::cos(s.sway) * kSwayPixels * dt;
        s.spin += s.spinRate * dt;
        s.flip += s.flipRate * dt;
        // Round again from the top, so the shower keeps on while the panel shows.
        if (s.at.y < -s.size.x) s.at = {unit() * size.x, size.y + s.size.x};
    }
}

void Confetti::draw(Vec2 size) {
    Sketch* sketch = object().find<Sketch>();
    if (sketch == nullptr || size.x <= 0.0F || size.y <= 0.0F) return;
    sketch->strokes.resize(slips_.size());
    for (std::size_t i = 0; i < slips_.size(); ++i) {
        const Slip& s = slips_[i];
        const float face = std::cos(s.flip);
        // The floor of 0.15 keeps a slip visible edge-on: one 20 pixels wide narrows from a half
        // width of 10 to 1.5.
        const float halfW = s.size.x * 0.5F * std::max(0.15F, std::fabs(face));
        const float halfH = s.size.y * 0.5F;
        const Vec2 u{std::cos(s.spin), std::sin(s.spin)};
        const Vec2 v{-u.y, u.x};
        Sketch::Stroke& stroke = sketch->strokes[i];
        stroke.filled = true;
        const float shade = face >= 0.0F ? 1.0F : kBackShade;
        stroke.color = {s.color.r * shade, s.color.g * shade, s.color.b * shade, s.color.a};
        stroke.points.clear();
        for (const Vec2 corner : {Vec2{-1.0F, -1.0F}, Vec2{1.0F, -1.0F}, Vec2{1.0F, 1.0F}, Vec2{-1.0F, 1.0F}}) {
            const Vec2 p = s.at + u * (corner.x * halfW) + v * (corner.y * halfH);
            stroke.points.emplace_back(p.x / size.x, p.y / size.y);
        }
    }
}

}  // namespace wh
