/*
 * Turns the live scene into a ShownFrame in one depth-first walk. build() opens both halves, walks
 * the roots, closes the halves and then lets the overlays add theirs. Each object works on a copy
 * of its parent's Context, so transforms, opacity and scale accumulate downwards without leaking
 * between siblings.
 */
#include "engine/window/FrameBuilder.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "platform/tween.h"

namespace wh {

struct FrameBuilder::Context {
    glm::mat4 world{1.0F};
    bool inUi = false;
    ElementPlace element;  // where the element draws
    ScreenRect area;       // where its children are laid out
};

void FrameBuilder::build(Engine& engine, int width, int height, const ScreenState& state, ShownFrame& out) {
    // Starts from an empty frame, so nothing of the last one remains when out is reused.
    out = ShownFrame{};
    out.width = width;
    out.height = height;
    out.uiScale = UiLayout::scaleFor(width, height, state.shape.dpi);
    out.scene.qualityLevel = engine.graphics().qualityLevel();
    textScale_ = static_cast<float>(textScalePercent(engine.prefs())) / 100.0F;
    scene_.begin();
    const bool reducedMotion = engine.prefs().getInt(VehicleCamera::kReducedMotionKey, 0) == 1;
    interface_.begin(engine.vehicles().controlType(), textScale_, state.wheelTurn, reducedMotion);

    Context root;
    const Placement screen = UiLayout::screen(width, height, state.shape.safeArea);
    root.element.rect = screen.drawn;
    root.element.unit = out.uiScale;
    root.area = screen.area;
    out.safeArea = screen.area;
    SceneService& scenes = engine.scenes();
    for (std::size_t i = 0; i < scenes.rootCount(); ++i) {
        if (SceneObject* r = scenes.root(i)) visit(*r, root, out);
    }
    scene_.finish(out.scene);
    interface_.finish(screen.area, out);
    overlays_.build(screen.area, out);
}

void FrameBuilder::visit(SceneObject& object, const Context& parent, ShownFrame& out) {
    // An object switched off takes its subtree with it, since its children are reached only from
    // here.
    if (!object.ownActive() || object.destroying()) return;
    Context ctx = parent;
    ctx.world = parent.world * localMatrix(object.transform());
    if (const auto* ur = object.find<UiRect>()) place(object, *ur, parent, ctx);

    scene_.add(object, ctx.world, out.scene);
    if (ctx.inUi) {
        // A false return skips the children too.
        if (!interface_.add(object, ctx.element, out)) return;
    } else if (const auto* label = object.find<Label>()) {
        scene_.addLabel(*label, ctx.world, static_cast<float>(label->fontSize) * out.uiScale * textScale_, out.scene);
    }

    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (SceneObject* child = object.child(i)) visit(*child, ctx, out);
    }
}

void FrameBuilder::place(const SceneObject& object, const UiRect& rect, const Context& parent, Context& ctx) {
    ctx.inUi = true;
    const float unit = parent.element.unit;
    // Placed by the parent's unit; the element's own scale comes afterwards, about the moved
    // rectangles.
    const Placement placed = UiLayout::place(rect, Placement{parent.element.rect, parent.area}, unit);
    ScreenRect r = placed.drawn;
    ScreenRect area = placed.area;
    const Transform& t = object.transform();
    // Local y points up and screen y down: with unit 2, a position of (10, 5) moves the element 20
    // right and 10 up.
    const Vec2 shift{t.localPosition().x * unit, -t.localPosition().y * unit};
    r.x += shift.x;
    r.y += shift.y;
    area.x += shift.x;
    area.y += shift.y;
    // Only x counts, without its sign: -1 leaves the size as it is.
    float grow = std::fabs(t.localScale().x);
    if (const auto* tween = object.find<Tween>()) {
        grow *= tween->scale();
        ctx.element.alpha *= tween->alpha();
    }
    if (grow != 1.0F) {
        r = UiLayout::scaled(r, grow);
        area = UiLayout::scaled(area, grow);
        // Children inherit the grown unit: 1.5 under a scale of 2 becomes 3.
        ctx.element.unit *= grow;
    }
    ctx.element.rect = r;
    ctx.area = area;
}

}  // namespace wh
