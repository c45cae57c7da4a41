/*
 * Recolours the shapes below its object, working from colours noted at the first activation, not
 * from those now on screen.
 */
#include "game/mission/hud/SafeColours.h"

#include <cmath>

#include "platform/runtime.h"

namespace wh {

namespace {
bool sameHue(Color a, Color b) {
    constexpr float kSlack = 0.01F;
    return std::fabs(a.r - b.r) < kSlack && std::fabs(a.g - b.g) < kSlack && std::fabs(a.b - b.b) < kSlack;
}
}  // namespace

Color SafeColours::shown(Color c, bool safe) const {
    if (!safe) return c;
    // The first matching swap wins; a colour that no swap lists passes through unchanged.
    for (const ColourSwap& s : Swaps) {
        if (sameHue(c, s.From)) return {s.To.r, s.To.g, s.To.b, c.a};
    }
    return c;
}

void SafeColours::activated() {
    // The authored colours, once, so that either scheme can be shown.
    if (!noted_) {
        // Noting again would take swapped colours for authored ones, and turning the scheme off
        // could not bring the originals back.
        noted_ = true;
        for (Shape* s : object().findAllBelow<Shape>(true)) authored_.emplace_back(s->handle<Shape>(), s->color);
    }
    const bool safe = runtime().prefs().getInt(kSchemeKey, 0) == 1;
    for (const auto& [shape, colour] : authored_) {
        if (Shape* s = shape.get()) s->color = shown(colour, safe);
    }
    // Direct children only; a deeper Symbol is left alone.
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        SceneObject* child = object().child(i);
        if (child != nullptr && child->name() == "Symbol") child->setActive(safe);
    }
}

}  // namespace wh
