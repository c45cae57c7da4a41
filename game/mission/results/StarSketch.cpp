#include "game/mission/results/StarSketch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wh {

namespace {

constexpr int kPoints = 5;
constexpr float kInner = 0.45F;  // the inner corners' reach against the tips'

// A star as a fan from its centre, so that every corner is seen from the first.
Sketch::Stroke star(Vec2 centre, float radius, float aspect, Color color) {
    Sketch::Stroke s;
    s.filled = true;
    s.color = color;
    s.points.push_back(centre);
    for (int i = 0; i <= kPoints * 2; ++i) {
        const float r = i % 2 == 0 ? radius : radius * kInner;
        const float a = std::numbers::pi_v<float> * (0.5F + static_cast<float>(i) / kPoints);
        s.points.emplace_back(centre.x + r * std::cos(a) / aspect, centre.y + r * std::sin(a));
    }
    return s;
}

}  // namespace

void drawStars(Sketch& sketch, int lit, int count, float aspect, const StarLook& look) {
    sketch.strokes.clear();
    if (count <= 0 || aspect <= 0.0F) return;
    // Each star in a square cell, the row centred.
    const float cell = std::min(1.0F / aspect, 1.0F / static_cast<float>(count));
    const float left = 0.5F - cell * static_cast<float>(count) * 0.5F;
    for (int i = 0; i < count; ++i) {
        const Vec2 centre{left + cell * (static_cast<float>(i) + 0.5F), 0.5F};
        sketch.strokes.push_back(star(centre, 0.46F * cell * aspect, aspect, i < lit ? look.lit : look.dim));
    }
}

}  // namespace wh
