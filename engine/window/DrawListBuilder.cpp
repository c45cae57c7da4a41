/*
 * Turns the engine's scene tree into the DrawList of one frame. build() walks the tree from its
 * roots with visit(), which hands a Context down so that matrices, layout rectangles, scale and
 * fade add up on the way, and appends shapes, models, interface commands and press targets as it
 * goes. What depends on the walk's results, the fitted camera and the steering wheel's final
 * place, is settled afterwards. Banners, the ad overlay and the consent dialog follow, because
 * later entries lie on top for both drawing and pressing. Loaded models and reported faults are
 * kept between frames, while the camera and wheel fields belong to one build.
 */
#include "engine/window/DrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ScreenOverlays.h"
#include "engine/runtime/Engine.h"
#include "engine/window/UiLayout.h"
#include "platform/physics.h"
#include "platform/tween.h"

namespace wh {

namespace {

constexpr Color kButtonColor{0.22F, 0.46F, 0.82F, 1.0F};
constexpr Color kOutline{0.05F, 0.07F, 0.12F, 0.85F};
constexpr Color kControlColor{0.08F, 0.1F, 0.14F, 0.45F};
constexpr Color kControlPressed{0.95F, 0.95F, 0.95F, 0.6F};
constexpr Color kWheelColor{0.93F, 0.94F, 0.96F, 0.95F};
constexpr float kPressedShade = 0.72F;
constexpr float kDisabledAlpha = 0.45F;
// An image whose final alpha is not above this adds no blocker, so an invisible image does not
// swallow presses meant for what lies beneath it.
constexpr float kBlockingAlpha = 0.01F;
constexpr float kWheelSide = 230.0F;  // reference pixels at most

// Multiplies the alpha instead of replacing it, so a translucent colour and a faded parent
// combine: 0.85 at a fade of 0.5 gives 0.425.
Color withAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

Color shaded(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }

// Greyed towards its own brightness, for controls that cannot be used.
Color greyed(Color c) {
    // The brightness weights green most and blue least. The default button colour (0.22, 0.46,
    // 0.82) has a brightness of about 0.43 and turns into about (0.32, 0.44, 0.62), with alpha
    // unchanged.
    const float l = 0.3F * c.r + 0.59F * c.g + 0.11F * c.b;
    return Color{(c.r + l) * 0.5F, (c.g + l) * 0.5F, (c.b + l) * 0.5F, c.a};
}

// The strings are literals, so the pointer stays valid. An unlisted control gives an empty string,
// for which controlLook() draws no text.
const char* controlSymbol(Control control) {
    switch (control) {
        case Control::Gas:
            return "\u25B2";
        case Control::Brake:
            return "\u25BC";
        case Control::Left:
            return "\u25C0";
        case Control::Right:
            return "\u25B6";
        case Control::Handbrake:
            return "Handbrake";
        case Control::Horn:
            return "Horn";
        case Control::Enter:
            return "Enter";
        case Control::Water:
            return "Water";
        case Control::PitchUp:
            return "Up";
        case Control::PitchDown:
            return "Down";
        case Control::Run:
            return "Run";
        case Control::Pause:
            return "Pause";
    }
    return "";
}

// The side of a slider's square knob.
float sliderKnob(const ScreenRect& r, float unit) { return std::max(r.h, 12.0F * unit); }

ScreenRect unite(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    return ScreenRect{x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.bottom(), b.bottom()) - y0};
}

UiCommand fillCommand(const ScreenRect& r, Color c, float fill = 1.0F, ImageFill method = ImageFill::Horizontal) {
    UiCommand cmd;
    cmd.kind = UiCommand::Kind::Fill;
    cmd.rect = r;
    cmd.color = c;
    cmd.fill = fill;
    cmd.fillMethod = method;
    return cmd;
}

UiCommand frameCommand(const ScreenRect& r, Color c, float thickness) {
    UiCommand cmd;
    cmd.kind = UiCommand::Kind::Frame;
    cmd.rect = r;
    cmd.color = c;
    cmd.thickness = thickness;
    return cmd;
}

UiCommand textCommand(const ScreenRect& r, std::string text, float pixels, Color c) {
    UiCommand cmd;
    cmd.kind = UiCommand::Kind::Text;
    cmd.rect = r;
    cmd.text = std::move(text);
    cmd.fontPixels = pixels;
    cmd.color = c;
    return cmd;
}

// Cuts the line a-b to the rectangle; false when nothing of it is inside.
bool clipToRect(Vec2& a, Vec2& b, const ScreenRect& r) {
    // t0 and t1 bound the part of a + d * t that is still inside. The loop narrows them edge by
    // edge: left, right, top, bottom.
    float t0 = 0.0F;
    float t1 = 1.0F;
    const Vec2 d = b - a;
    // For each edge p is how fast the line heads outwards across it, and q is how far a lies
    // inside it, negative when outside.
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - r.x, r.right() - a.x, a.y - r.y, r.bottom() - a.y};
    for (int i = 0; i < 4; ++i) {
        // A line parallel to the edge never crosses it, so the side it lies on decides; this also
        // keeps the division below from a zero divisor.
        if (p[i] == 0.0F) {
            if (q[i] < 0.0F) return false;
            continue;
        }
        const float k = q[i] / p[i];
        // A negative p enters through this edge and raises t0, a positive one leaves and lowers
        // t1. For x 0..10 and a line from -5 to 15, left gives 5 / 20 = 0.25 and right 15 / 20 =
        // 0.75, which leaves exactly 0..10.
        if (p[i] < 0.0F) {
            t0 = std::max(t0, k);
        } else {
            t1 = std::min(t1, k);
        }
        if (t0 > t1) return false;
    }
    // b must be moved first, because both ends are measured from the original a.
    b = a + d * t1;
    a = a + d * t0;
    return true;
}

HitTarget target(HitTarget::Kind kind, const ScreenRect& r) {
    HitTarget t;
    t.kind = kind;
    t.rect = r;
    return t;
}

// Applied to a point, this scales, then turns, then moves it into the parent's space. Callers
// multiply it on the right of the parent's matrix.
glm::mat4 localMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0F), t.localPosition());
    m *= glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

}  // namespace

// visit() copies its parent's context before changing it, so what one child sets does not reach
// its siblings. unit is the number of pixels per authored unit; it and alpha are multiplied on the
// way down the tree.
struct DrawListBuilder::Context {
    glm::mat4 world{1.0F};
    bool inUi = false;
    ScreenRect rect;  // where the element draws
    ScreenRect area;  // where its children are laid out
    float unit = 1.0F;
    float alpha = 1.0F;
};

void DrawListBuilder::build(Engine& engine, int width, int height, const ScreenState& state, DrawList& out) {
    // Starting from an empty list matters for the wheel too: wheelCommand_ and wheelTarget_ are
    // indexes into this frame's vectors.
    out = DrawList{};
    out.width = width;
    out.height = height;
    out.uiScale = UiLayout::scaleFor(width, height, state.shape.dpi);
    out.qualityLevel = engine.audio().qualityLevel();
    controlType_ = engine.vehicles().controlType();
    textScale_ = static_cast<float>(textScalePercent(engine.prefs())) / 100.0F;
    wheelMode_ = controlType_ == ControlType::SteeringWheel;
    wheelTurn_ = state.wheelTurn;
    // Left true from the last frame, this would make visit() skip pushing a wheel, and the stored
    // indexes would then point at unrelated entries or past the end.
    wheelFound_ = false;
    // A plain pointer into the scene, cleared so that frame() cannot read a camera that was
    // destroyed or switched off since the last build.
    camera_ = nullptr;

    // Loaded models stay from frame to frame until the content folder changes. The record of
    // reported faults goes with them, so a fault under the new folder is logged again.
    if (!models_ || modelsDir_ != engine.contentDir() / "models") {
        modelsDir_ = engine.contentDir() / "models";
        models_ = std::make_unique<ModelLibrary>(modelsDir_);
        reported_.clear();
    }

    Context root;
    const Placement screen = UiLayout::screen(width, height, state.shape.safeArea);
    root.rect = screen.drawn;
    root.area = screen.area;
    root.unit = out.uiScale;
    out.safeArea = screen.area;
    SceneService& scenes = engine.scenes();
    for (std::size_t i = 0; i < scenes.rootCount(); ++i) {
        if (SceneObject* r = scenes.root(i)) visit(*r, root, out);
    }
    // This corrects the camera position that visit() recorded, so it has to follow the walk.
    if (camera_ != nullptr) frame(*camera_, out);

    // The first steering control reserved the wheel's place in the drawing order, but the area
    // around all of them is known only after the walk, so the rectangle is filled in here. At
    // scale 1 an area of 400 by 100 gives a side of 230, and one of 200 by 100 a side of 200.
    if (wheelFound_) {
        // One wheel where the left and right controls stood, kept on the screen.
        const float side = std::min(std::max(wheelArea_.w, wheelArea_.h), kWheelSide * out.uiScale);
        const Vec2 c = wheelArea_.centre();
        ScreenRect r{c.x - side * 0.5F, c.y - side * 0.5F, side, side};
        // When the safe area is narrower than the wheel, the inner max keeps the upper limit from
        // falling below the lower one, which std::clamp does not allow; the wheel then starts at
        // the left edge.
        r.x = std::clamp(r.x, screen.area.x, std::max(screen.area.x, screen.area.right() - side));
        r.y = std::clamp(r.y, screen.area.y, std::max(screen.area.y, screen.area.bottom() - side));
        // Both entries are reached by index because the vectors may have been reallocated since
        // they were pushed.
        out.ui[wheelCommand_].rect = r;
        out.targets[wheelTarget_].rect = r;
        out.wheelShown = true;
        out.wheelRect = r;
    }
    // The order of these three is their stacking: the consent dialog comes last, so it covers an
    // ad overlay, which in turn covers the banners.
    banners(out, screen.area);
    overlay(out);
    consentDialog(out);
}

namespace {

// Braking as a driver sees it: the brake or handbrake held, or the throttle
// against the way the vehicle rolls.
float brakeLight(const SceneObject& object) {
    // The model may hang on a different branch from the controller, so the search climbs to the
    // body they share and comes down again. Without a body or a controller the lamps stay dark.
    const auto* body = object.findAbove<RigidBody>();
    if (body == nullptr) return 0.0F;
    const auto controllers = body->object().findAllBelow<VehicleController>(false);
    if (controllers.empty()) return 0.0F;
    const VehicleController& v = *controllers.front();
    const float speed = v.forwardSpeed();
    // The 0.5 margin keeps the lamps dark when pulling away from rest: reverse throttle at a speed
    // of 0.2 is driving off, at 3 it is braking.
    const bool braking = v.input.brake || v.input.handbrake || (v.input.throttle < 0.0F && speed > 0.5F) ||
                         (v.input.throttle > 0.0F && speed < -0.5F);
    return braking ? 1.0F : 0.0F;
}

}  // namespace

void DrawListBuilder::model(const Model& m, const SceneObject& object, const glm::mat4& world, DrawList& out) {
    std::string error;
    const ModelData* data = models_->load(m.file, error);
    if (data == nullptr) {
        // insert() reports whether the entry is new, so a broken file is logged once per object
        // and file instead of in each frame.
        if (reported_.insert(object.path() + "|" + m.file).second) {
            spdlog::error("render: {}: Model.file: {}", object.path(), error);
        }
        return;
    }
    DrawModel d;
    d.model = data;
    d.world = world;
    d.hasPaint = m.paint != nullptr;
    if (m.paint) d.paint = m.paint->color;
    // The search for a controller is made only for a model that has a material named exactly
    // "Brake"; others keep a glow of 0.
    for (const MeshMaterial& mat : data->materials) {
        if (mat.name == "Brake") {
            d.brake = brakeLight(object);
            break;
        }
    }
    out.scene.models.push_back(d);
}

void DrawListBuilder::ghost(const GhostModel& g, DrawList& out) {
    const SceneObject* source = g.source.get();
    // An alpha of 0 in DrawModel::ghost means "not a ghost", so such a colour must stop here, or
    // the copy would appear in the vehicle's own solid colours.
    if (source == nullptr || g.color.a <= 0.0F) return;
    // The source itself may be switched off (a vehicle not chosen this run): its parts are drawn all the same.
    const glm::mat4 at = glm::translate(glm::mat4(1.0F), g.pose.position) * glm::mat4_cast(g.pose.rotation) *
                         glm::scale(glm::mat4(1.0F), source->transform().localScale());
    // The matrix takes place and turn from the ghost's pose and just the scale from the source's
    // own transform; scales of objects above the source do not enter.
    ghostParts(*source, at, g.color, out);
}

void DrawListBuilder::ghostParts(const SceneObject& object, const glm::mat4& world, Color color, DrawList& out) {
    const auto* drawn = object.find<Model>();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Component& c = object.component(i);
        if (const auto* m = dynamic_cast<const Model*>(&c)) {
            // model() adds nothing when the file cannot be loaded. Without comparing the sizes,
            // back() could recolour another object's entry or be called on an empty vector.
            const std::size_t before = out.scene.models.size();
            model(*m, object, world, out);
            if (out.scene.models.size() > before) {
                out.scene.models.back().ghost = color;
                out.scene.models.back().brake = 0.0F;  // the lamps are the vehicle's, not the ghost's
            }
        } else if (const auto* shape = dynamic_cast<const Shape*>(&c); shape != nullptr && drawn == nullptr) {
            out.scene.shapes.push_back(
                {shape->form, glm::scale(glm::translate(world, shape->offset), shape->size), color});
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const SceneObject* child = object.child(i);
        // The test is made on the children and not on the object passed in. That lets a
        // switched-off source be drawn while its switched-off parts stay hidden.
        if (child == nullptr || !child->ownActive() || child->destroying()) continue;
        ghostParts(*child, world * localMatrix(child->transform()), color, out);
    }
}

void DrawListBuilder::visit(SceneObject& object, const Context& parent, DrawList& out) {
    // Returning here drops the whole branch: neither its drawings nor its press targets reach the
    // frame.
    if (!object.ownActive() || object.destroying()) return;
    Context ctx = parent;
    ctx.world = parent.world * localMatrix(object.transform());

    if (const auto* ur = object.find<UiRect>()) {
        ctx.inUi = true;
        const Placement placed = UiLayout::place(*ur, Placement{parent.rect, parent.area}, parent.unit);
        ScreenRect r = placed.drawn;
        ScreenRect area = placed.area;
        const Transform& t = object.transform();
        // Local y points up and screen y points down, hence the minus. A local position of (10,
        // 20) at a unit of 1.5 moves the element 15 pixels right and 30 up.
        const Vec2 shift{t.localPosition().x * parent.unit, -t.localPosition().y * parent.unit};
        r.x += shift.x;
        r.y += shift.y;
        area.x += shift.x;
        area.y += shift.y;
        // Just the x scale counts, without its sign, so an element grows evenly in both
        // directions.
        float grow = std::fabs(t.localScale().x);
        if (const auto* tween = object.find<Tween>()) {
            grow *= tween->scale();
            // The fade goes into the context, so the children fade along with this element.
            ctx.alpha *= tween->alpha();
        }
        if (grow != 1.0F) {
            r = UiLayout::scaled(r, grow);
            area = UiLayout::scaled(area, grow);
            // Scaling the unit as well lets text, outlines and the children's layout grow with the
            // rectangle: a scale of 1.2 at a unit of 2 makes it 2.4.
            ctx.unit *= grow;
        }
        ctx.rect = r;
        ctx.area = area;
    }

    // A Model on the object replaces its Shapes. Mere presence decides, so the shapes stay away
    // even when the model's file fails to load.
    const auto* drawn = object.find<Model>();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.component(i);
        if (const auto* m = dynamic_cast<const Model*>(&c)) {
            model(*m, object, ctx.world, out);
        } else if (const auto* shape = dynamic_cast<const Shape*>(&c); shape != nullptr && drawn == nullptr) {
            // The offset enters the matrix before the size, so the size does not stretch it: an
            // offset of 1 with a size of 2 still shifts by 1.
            const glm::mat4 at = glm::translate(ctx.world, shape->offset);
            out.scene.shapes.push_back({shape->form, glm::scale(at, shape->size), shape->drawnColor()});
        } else if (const auto* puffs = dynamic_cast<const Particles*>(&c)) {
            particles(*puffs, ctx.world, out);
        } else if (const auto* g = dynamic_cast<const GhostModel*>(&c)) {
            ghost(*g, out);
        } else if (const auto* cam = dynamic_cast<const Camera*>(&c); cam != nullptr && !out.scene.hasCamera) {
            // The first camera met in tree order wins; the hasCamera test turns away later ones.
            out.scene.hasCamera = true;
            camera_ = cam;
            out.scene.cameraPosition = object.transform().position();
            out.scene.cameraRotation = object.transform().rotation();
            out.scene.fieldOfView = cam->fieldOfView;
            out.scene.background = cam->background;
        }
    }

    if (ctx.inUi) {
        auto* control = object.find<OnScreenButton>();
        if (control != nullptr && wheelMode_ &&
            (control->control == Control::Left || control->control == Control::Right)) {
            // The wheel steers instead; these controls are not shown.
            if (!wheelFound_) {
                wheelFound_ = true;
                wheelArea_ = ctx.rect;
                // The indexes are taken just before the two pushes, so they name the entries that
                // build() completes with the real rectangle. The command has no rectangle until
                // then.
                wheelCommand_ = out.ui.size();
                wheelTarget_ = out.targets.size();
                UiCommand w;
                w.kind = UiCommand::Kind::Wheel;
                w.color = kWheelColor;
                w.turn = wheelTurn_;
                out.ui.push_back(w);
                out.targets.push_back(target(HitTarget::Kind::Wheel, ctx.rect));
            } else {
                wheelArea_ = unite(wheelArea_, ctx.rect);
            }
            // Leaving here also skips the control's children, so a picture or text on the hidden
            // control does not appear over the wheel.
            return;
        }
        element(object, ctx, out);
    } else if (const auto* label = object.find<Label>()) {
        // The fourth column of the matrix holds the object's world position. The text size takes
        // both scales: size 24 at a screen scale of 2 and text at 150 percent gives 72 pixels.
        out.worldLabels.push_back({Vec3(ctx.world[3]), label->text,
                                   static_cast<float>(label->fontSize) * out.uiScale * textScale_, label->color});
    }

    // Children come after their parent's own entries, so they are drawn over it and their press
    // targets lie above it.
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (SceneObject* child = object.child(i)) visit(*child, ctx, out);
    }
}

void DrawListBuilder::frame(const Camera& camera, DrawList& out) {
    const SceneObject* target = camera.fit.get();
    if (target == nullptr || !target->live() || camera.fitRadius <= 0.0F) return;
    // Bounds in the target's own space, so that a turning table does not
    // make the view breathe in and out.
    Vec3 lo(std::numeric_limits<float>::max());
    // With lo at the largest and hi at the lowest value, the first corner sets both. If no model
    // adds a corner, lo stays above hi, which the test below detects.
    Vec3 hi(std::numeric_limits<float>::lowest());
    gatherBounds(*target, glm::mat4(1.0F), lo, hi);
    if (lo.x > hi.x) return;  // nothing drawn to frame
    glm::mat4 world(1.0F);
    // Each ancestor's matrix is multiplied on the left while climbing, which ends with the
    // target's full matrix from its own space to the world.
    for (const SceneObject* o = target; o != nullptr; o = o->parent()) world = localMatrix(o->transform()) * world;
    const Vec3 middle(world * glm::vec4((lo + hi) * 0.5F, 1.0F));
    // The lengths of the first three columns are the scales along the axes; taking the largest
    // keeps an unevenly stretched target in view.
    const float scale =
        std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    // Half the box's diagonal stands for the target's radius. A box of 4 by 2 by 4 has a diagonal
    // of 6, so at scale 1 with a fitRadius of 2 the factor is 1.5.
    const float grow = glm::length(hi - lo) * 0.5F * scale / camera.fitRadius;
    // The camera slides along its line to the target's middle, nearer for a small target and
    // farther for a large one; its rotation is left alone.
    out.scene.cameraPosition = middle + (out.scene.cameraPosition - middle) * grow;
}

// Widens lo and hi by the models of this object and its active children. The caller must set both
// beforehand, since nothing is reset here.
void DrawListBuilder::gatherBounds(const SceneObject& object, const glm::mat4& world, Vec3& lo, Vec3& hi) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const auto* m = dynamic_cast<const Model*>(&object.component(i));
        if (m == nullptr) continue;
        std::string error;
        const ModelData* data = models_->load(m->file, error);
        if (data == nullptr) continue;  // drawing it reports the fault
        // A turned box needs all eight corners, as its two extreme ones may no longer be the
        // extremes. The bits of k choose the sides: k = 5 takes the greatest x, the least y and
        // the greatest z.
        for (int k = 0; k < 8; ++k) {
            const Vec3 corner((k & 1) != 0 ? data->boundsMax.x : data->boundsMin.x,
                              (k & 2) != 0 ? data->boundsMax.y : data->boundsMin.y,
                              (k & 4) != 0 ? data->boundsMax.z : data->boundsMin.z);
            const Vec3 at(world * glm::vec4(corner, 1.0F));
            lo = glm::min(lo, at);
            hi = glm::max(hi, at);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const SceneObject* child = object.child(i);
        if (child != nullptr && child->ownActive() && !child->destroying()) {
            gatherBounds(*child, world * localMatrix(child->transform()), lo, hi);
        }
    }
}

void DrawListBuilder::particles(const Particles& puffs, const glm::mat4& world, DrawList& out) {
    // The floor keeps a lifetime of zero from causing a division by zero below.
    const float life = std::max(puffs.lifetime, 1e-3F);
    // Puffs grow and shrink with their emitter, as a fire dies down under the hose.
    const float grow =
        std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    auto mix = [](const Color& a, const Color& b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    for (const Particles::Particle& p : puffs.particles()) {
        // t runs from birth to the end of life: an age of 0.3 in a lifetime of 1.2 gives 0.25, so
        // a size going from 0.2 to 0.6 stands at 0.3. The position is passed on as it is; just the
        // size follows the emitter's scale.
        const float t = std::clamp(p.age / life, 0.0F, 1.0F);
        out.scene.particles.push_back({p.position, grow * (puffs.size + (puffs.endSize - puffs.size) * t),
                                       mix(puffs.color, puffs.endColor, t), puffs.glow});
    }
}

void DrawListBuilder::element(SceneObject& object, Context& ctx, DrawList& out) {
    const ScreenRect& r = ctx.rect;
    auto* button = object.find<Button>();
    auto* control = object.find<OnScreenButton>();
    const auto* image = object.find<Image>();
    auto* slider = object.find<Slider>();
    const auto* label = object.find<Label>();

    const bool disabled = button != nullptr && !button->interactable;
    const bool pressed = (button != nullptr && button->pressedLook) || (control != nullptr && control->pressed());
    // ctx is the caller's own context, so the lower alpha also reaches the children that visit()
    // draws next, such as the caption on a disabled button.
    if (disabled) ctx.alpha *= kDisabledAlpha;

    if (image != nullptr && image->drawn) {
        Color c = image->color;
        if (disabled) c = greyed(c);
        if (pressed) c = shaded(c, kPressedShade);
        c.a *= ctx.alpha;
        out.ui.push_back(fillCommand(r, c, image->fillAmount(), image->fillMethod));
        out.ui.back().picture = image->picture;
        // A button, control or slider pushes its own target below, so a plain picture is the case
        // that needs a blocker here.
        if (c.a > kBlockingAlpha && button == nullptr && control == nullptr && slider == nullptr) {
            out.targets.push_back(target(HitTarget::Kind::Blocker, r));
        }
    } else if (button != nullptr && image == nullptr) {
        // A button without an image of its own gets the default look; one whose
        // image is switched off is not drawn.
        Color c = disabled ? greyed(kButtonColor) : kButtonColor;
        if (pressed) c = shaded(c, kPressedShade);
        out.ui.push_back(fillCommand(r, withAlpha(c, ctx.alpha)));
        out.ui.push_back(frameCommand(r, withAlpha(kOutline, ctx.alpha), 2.0F * ctx.unit));
    } else if (control != nullptr) {
        controlLook(*control, r, ctx.alpha, out);
    }

    // An object that is both a button and a driving control gets one target with both handles, so
    // a single press can serve the two. A disabled button gets its target as well and goes on
    // covering what lies under it.
    if (button != nullptr) {
        HitTarget t = target(HitTarget::Kind::Button, r);
        t.button = button->handle<Button>();
        if (control != nullptr) t.control = control->handle<OnScreenButton>();
        out.targets.push_back(t);
    } else if (control != nullptr) {
        HitTarget t = target(HitTarget::Kind::Control, r);
        t.control = control->handle<OnScreenButton>();
        out.targets.push_back(t);
    }

    if (slider != nullptr) {
        sliderLook(*slider, r, ctx.alpha, ctx.unit, out);
        // The knob stands half past the track at either end, and takes presses there too.
        const float knob = sliderKnob(r, ctx.unit);
        HitTarget t =
            target(HitTarget::Kind::Slider, ScreenRect{r.x - knob * 0.5F, r.y + (r.h - knob) * 0.5F, r.w + knob, knob});
        // The track keeps the unwidened rectangle, so its ends still match the least and greatest
        // value. With x 100, w 200 and a knob of 20, presses count from 90 to 310 while the values
        // span 100 to 300.
        t.track = r;
        t.slider = slider->handle<Slider>();
        out.targets.push_back(t);
    }

    if (const auto* sketch = object.find<Sketch>()) sketchLook(*sketch, r, ctx.alpha, ctx.unit, out);

    if (label != nullptr && !label->text.empty()) {
        const float authored = static_cast<float>(label->fontSize) * ctx.unit;
        out.ui.push_back(textCommand(r, label->text, authored * textScale_, withAlpha(label->color, ctx.alpha)));
        // Text enlarged by the player's setting may shrink back to its authored size to fit, but
        // no further: size 24 at 150 percent asks for 36 and may fall to 24.
        if (textScale_ > 1.0F) out.ui.back().leastPixels = authored;
    }
}

void DrawListBuilder::controlLook(const OnScreenButton& control, const ScreenRect& r, float alpha, DrawList& out) {
    const bool down = control.pressed();
    out.ui.push_back(fillCommand(r, withAlpha(down ? kControlPressed : kControlColor, alpha)));
    out.ui.push_back(frameCommand(r, withAlpha(Color{1.0F, 1.0F, 1.0F, 0.7F}, alpha), 2.0F * out.uiScale));
    const char* symbol = controlSymbol(control.control);
    // The symbol takes 45 percent of the height up to a cap: at scale 1 a height of 60 gives 27
    // pixels, and a height of 100 stops at 30. The cap follows the screen scale, not the element's
    // own unit.
    const float pixels = std::min(r.h * 0.45F, 30.0F * out.uiScale);
    const Color ink = down ? Color{0.1F, 0.1F, 0.1F, 1.0F} : Color{1.0F, 1.0F, 1.0F, 1.0F};
    if (*symbol != '\0') out.ui.push_back(textCommand(r, symbol, pixels, withAlpha(ink, alpha)));
}

void DrawListBuilder::sliderLook(const Slider& slider, const ScreenRect& r, float alpha, float unit, DrawList& out) {
    const float span = slider.maxValue - slider.minValue;
    // A range without width puts the knob at the start instead of dividing by zero. A reversed
    // range works, as both signs cancel: from 10 to 0, a value of 4 gives 0.6.
    const float t = span != 0.0F ? std::clamp((slider.value() - slider.minValue) / span, 0.0F, 1.0F) : 0.0F;
    const float trackH = std::max(4.0F, r.h * 0.3F);
    const ScreenRect track{r.x, r.y + (r.h - trackH) * 0.5F, r.w, trackH};
    out.ui.push_back(fillCommand(track, withAlpha(Color{0.15F, 0.16F, 0.2F, 0.9F}, alpha)));
    // The same rectangle is drawn again over the dark track, and the fill amount t cuts it off at
    // the value.
    out.ui.push_back(fillCommand(track, withAlpha(Color{0.3F, 0.75F, 0.4F, 1.0F}, alpha), t));
    const float knob = sliderKnob(r, unit);
    // The knob's centre travels from the left to the right end of r, so at either end half of it
    // stands outside.
    const ScreenRect handle{r.x + r.w * t - knob * 0.5F, r.y + (r.h - knob) * 0.5F, knob, knob};
    out.ui.push_back(fillCommand(handle, withAlpha(Color{0.95F, 0.95F, 0.97F, 1.0F}, alpha)));
    out.ui.push_back(frameCommand(handle, withAlpha(kOutline, alpha), 2.0F * unit));
}

void DrawListBuilder::sketchLook(const Sketch& sketch, const ScreenRect& r, float alpha, float unit, DrawList& out) {
    // Sketch points are fractions of the rectangle, measured from its lower left corner with y up.
    // In a rectangle at (100, 50) of 200 by 100, the point (0.5, 0.25) lands on (200, 125).
    auto screen = [&](Vec2 p) { return Vec2{r.x + p.x * r.w, r.bottom() - p.y * r.h}; };
    for (const Sketch::Stroke& s : sketch.strokes) {
        UiCommand cmd;
        cmd.color = withAlpha(s.color, alpha);
        // A filled stroke goes out whole as one shape; the cutting to r further down applies to
        // lines.
        if (s.filled) {
            cmd.kind = UiCommand::Kind::Shape;
            for (const Vec2 p : s.points) cmd.points.push_back(screen(p));
            out.ui.push_back(std::move(cmd));
            continue;
        }
        cmd.kind = UiCommand::Kind::Line;
        cmd.thickness = s.width * unit;
        // Writing i + 1 on the left keeps an empty stroke out of the loop, where size() - 1 would
        // wrap round to a huge unsigned number.
        for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
            Vec2 a = screen(s.points[i]);
            Vec2 b = screen(s.points[i + 1]);
            const float length = glm::length(b - a);
            // A segment without length has no direction, and dividing by it would give unusable
            // points.
            if (length < 1e-3F) continue;
            // Square ends half the thickness long, so that the lines of a path
            // meet without a notch; then cut, so that no end pokes out.
            const Vec2 along = (b - a) * (0.5F * cmd.thickness / length);
            a -= along;
            b += along;
            if (!clipToRect(a, b, r)) continue;
            // cmd is reused for each segment of the stroke: the points are replaced, colour and
            // thickness stay, and the list receives a copy.
            cmd.points = {a, b};
            out.ui.push_back(cmd);
        }
    }
}

void DrawListBuilder::banners(DrawList& out, const ScreenRect& area) {
    if (overlays_ == nullptr) return;
    const float s = out.uiScale;
    for (const BannerPlaceholder& b : overlays_->visibleBanners()) {
        const ScreenRect r = UiLayout::banner(b.width, b.height, b.anchor, area, s);
        out.banners.push_back(r);
        out.ui.push_back(fillCommand(r, Color{0.93F, 0.93F, 0.9F, 1.0F}));
        // The outline never gets thinner than one pixel, which a scale below 0.5 would otherwise
        // cause.
        out.ui.push_back(frameCommand(r, Color{0.45F, 0.45F, 0.42F, 1.0F}, std::max(1.0F, 2.0F * s)));
        const Color ink{0.25F, 0.25F, 0.25F, 1.0F};
        if (b.size == AdSize::Banner) {
            out.ui.push_back(textCommand(r, "Ad \u00B7 " + b.adUnit, 16.0F * s, ink));
        } else {
            out.ui.push_back(textCommand(ScreenRect{r.x, r.y, r.w, r.h * 0.6F}, "Ad", 40.0F * s, ink));
            out.ui.push_back(
                textCommand(ScreenRect{r.x, r.y + r.h * 0.55F, r.w, r.h * 0.3F}, b.adUnit, 16.0F * s, ink));
        }
        // The blocker stops a press on the banner from reaching game controls beneath it.
        out.targets.push_back(target(HitTarget::Kind::Blocker, r));
    }
}

void DrawListBuilder::overlay(DrawList& out) {
    if (overlays_ == nullptr) return;
    const auto info = overlays_->currentOverlay();
    if (!info) return;
    const float s = out.uiScale;
    // The overlay covers the full window and not just the safe area, so no strip of the game stays
    // uncovered at the edges.
    const ScreenRect all{0.0F, 0.0F, static_cast<float>(out.width), static_cast<float>(out.height)};
    out.ui.push_back(fillCommand(all, Color{0.07F, 0.08F, 0.11F, 0.97F}));
    const Color ink{0.95F, 0.95F, 0.95F, 1.0F};
    const float h = all.h;
    out.ui.push_back(textCommand(ScreenRect{0.0F, h * 0.22F, all.w, 70.0F * s},
                                 info->rewarded() ? "Rewarded video" : "Advertisement", 48.0F * s, ink));
    out.ui.push_back(textCommand(ScreenRect{all.w * 0.1F, h * 0.42F, all.w * 0.8F, 60.0F * s}, info->description,
                                 22.0F * s, Color{0.7F, 0.72F, 0.78F, 1.0F}));
    if (info->rewarded()) {
        // Rounding up shows 5 for 4.2 seconds left, so 0 does not appear before the time has run
        // out.
        const int left = static_cast<int>(std::ceil(info->secondsLeft));
        out.ui.push_back(textCommand(ScreenRect{0.0F, h * 0.6F, all.w, 50.0F * s},
                                     "Reward in " + std::to_string(left) + " s", 32.0F * s,
                                     Color{1.0F, 0.82F, 0.3F, 1.0F}));
    }
    // The full-screen target must be pushed before the close button's: the later one is on top, so
    // a press on the X closes the ad instead of counting as a tap on it.
    out.targets.push_back(target(HitTarget::Kind::OverlayBody, all));
    const float side = 64.0F * s;
    const ScreenRect close{all.w - side - 16.0F * s, 16.0F * s, side, side};
    out.ui.push_back(fillCommand(close, Color{0.85F, 0.85F, 0.88F, 1.0F}));
    out.ui.push_back(textCommand(close, "X", 34.0F * s, Color{0.1F, 0.1F, 0.12F, 1.0F}));
    out.targets.push_back(target(HitTarget::Kind::OverlayClose, close));
}

void DrawListBuilder::consentDialog(DrawList& out) {
    if (overlays_ == nullptr || !overlays_->consentPending()) return;
    const float s = out.uiScale;
    const ScreenRect all{0.0F, 0.0F, static_cast<float>(out.width), static_cast<float>(out.height)};
    out.ui.push_back(fillCommand(all, Color{0.0F, 0.0F, 0.0F, 0.6F}));
    // This blocker lies over the targets pushed so far, and the two buttons are added after it, so
    // while consent is pending they are the places that respond.
    out.targets.push_back(target(HitTarget::Kind::Blocker, all));
    const float pw = 700.0F * s;
    const float ph = 340.0F * s;
    const ScreenRect panel{(all.w - pw) * 0.5F, (all.h - ph) * 0.5F, pw, ph};
    out.ui.push_back(fillCommand(panel, Color{0.96F, 0.96F, 0.97F, 1.0F}));
    out.ui.push_back(frameCommand(panel, kOutline, 3.0F * s));
    const Color ink{0.12F, 0.13F, 0.16F, 1.0F};
    out.ui.push_back(
        textCommand(ScreenRect{panel.x, panel.y + 20.0F * s, pw, 50.0F * s}, "Your privacy", 34.0F * s, ink));
    out.ui.push_back(textCommand(ScreenRect{panel.x + 40.0F * s, panel.y + 80.0F * s, pw - 80.0F * s, 130.0F * s},
                                 "This game shows ads. May the ad network use data from this device to choose the "
                                 "ads you see? You can play either way.",
                                 22.0F * s, ink));
    const float bw = 220.0F * s;
    const float bh = 64.0F * s;
    const float by = panel.bottom() - bh - 28.0F * s;
    // The buttons stand 20 reference pixels to either side of the panel's middle. At scale 1,
    // measured from the panel's left edge, decline spans 110 to 330 and accept 370 to 590.
    const ScreenRect decline{panel.x + pw * 0.5F - bw - 20.0F * s, by, bw, bh};
    const ScreenRect accept{panel.x + pw * 0.5F + 20.0F * s, by, bw, bh};
    out.ui.push_back(fillCommand(decline, Color{0.62F, 0.64F, 0.68F, 1.0F}));
    out.ui.push_back(textCommand(decline, "Decline", 26.0F * s, Color{1.0F, 1.0F, 1.0F, 1.0F}));
    out.ui.push_back(fillCommand(accept, Color{0.2F, 0.62F, 0.32F, 1.0F}));
    out.ui.push_back(textCommand(accept, "Accept", 26.0F * s, Color{1.0F, 1.0F, 1.0F, 1.0F}));
    out.targets.push_back(target(HitTarget::Kind::ConsentDecline, decline));
    out.targets.push_back(target(HitTarget::Kind::ConsentAccept, accept));
}

}  // namespace wh
