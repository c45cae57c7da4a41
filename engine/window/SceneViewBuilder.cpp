/*
 * Collects what the 3D view draws from scene objects into a SceneView. add handles one object's
 * own components at the placement it is given and does not go down to the children; only ghosts
 * and the fitting of the camera walk a subtree themselves. The first camera met sets the view and
 * is remembered, and finish, called after the objects are added, may then move it so that its
 * target fits. Models are only looked up on the shelf, so it must be stocked beforehand.
 */
#include "engine/window/SceneViewBuilder.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ModelData.h"
#include "engine/window/ModelShelf.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace wh {

// Scales first, then turns, then moves: without a turn, a point at x = 1 with scale 2 and position
// 5 lands at 7. Multiply the parent's matrix on the left to get a world placement.
glm::mat4 localMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0F), t.localPosition());
    m *= glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

namespace {

// The first live controller at or below an object, in hierarchy order; it
// runs for every braking lamp each frame, so it stops at the first and builds no list.
const VehicleController* firstController(const SceneObject& object) {
    // An object that is not live ends the search for its whole subtree.
    if (!object.live()) return nullptr;
    if (const auto* v = object.find<VehicleController>()) return v;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const SceneObject* child = object.child(i);
        if (const VehicleController* v = child != nullptr ? firstController(*child) : nullptr) return v;
    }
    return nullptr;
}

// Braking as a driver sees it: the brake or handbrake held, or the throttle
// against the way the vehicle rolls.
float brakeLight(const SceneObject& object) {
    // Up to the body and down again, because the lamps' model and the controller may sit on
    // different branches of the vehicle.
    const auto* body = object.findAbove<RigidBody>();
    if (body == nullptr) return 0.0F;
    const VehicleController* controller = firstController(body->object());
    if (controller == nullptr) return 0.0F;
    const VehicleController& v = *controller;
    const float speed = v.forwardSpeed();
    // The margin of 0.5 keeps the lamps dark when pulling away: throttle back at a forward speed
    // of 0.3 shows nothing, at 3 it lights them.
    const bool braking = v.input.brake || v.input.handbrake || (v.input.throttle < 0.0F && speed > 0.5F) ||
                         (v.input.throttle > 0.0F && speed < -0.5F);
    return braking ? 1.0F : 0.0F;
}

// The largest stretch of a placement's axes.
float largestScale(const glm::mat4& m) {
    // glm stores columns, so the first three are the placement's axes and their lengths its
    // scales: 1, 2 and 3 give 3.
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

void SceneViewBuilder::add(const SceneObject& object, const glm::mat4& world, SceneView& out) {
    // A Model on the object takes the place of its Shapes, even when the model's file could not be
    // read.
    const auto* drawn = object.find<Model>();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Component& c = object.component(i);
        if (const auto* m = dynamic_cast<const Model*>(&c)) {
            model(*m, object, world, out);
        } else if (const auto* shape = dynamic_cast<const Shape*>(&c); shape != nullptr && drawn == nullptr) {
            // The offset goes in before the size, so the size does not stretch it: offset 1 with
            // size 2 stays centred at 1, not 2.
            const glm::mat4 at = glm::translate(world, shape->offset);
            out.shapes.push_back({shape->form, glm::scale(at, shape->size), shape->drawnColor()});
        } else if (const auto* puffs = dynamic_cast<const Particles*>(&c)) {
            particles(*puffs, world, out);
        } else if (const auto* g = dynamic_cast<const GhostModel*>(&c)) {
            ghost(*g, out);
        } else if (const auto* cam = dynamic_cast<const Camera*>(&c); cam != nullptr && !out.hasCamera) {
            camera(*cam, object, out);
        }
    }
}

void SceneViewBuilder::addLabel(const Label& label, const glm::mat4& world, float pixels, SceneView& out) {
    // The fourth column of a placement is its position; a label takes no turn or scale from the
    // object.
    out.labels.push_back({Vec3(world[3]), label.text, pixels, label.color});
}

void SceneViewBuilder::finish(SceneView& out) {
    if (camera_ != nullptr) frame(*camera_, out);
}

void SceneViewBuilder::camera(const Camera& cam, const SceneObject& object, SceneView& out) {
    out.hasCamera = true;
    camera_ = &cam;
    out.cameraPosition = object.transform().position();
    out.cameraRotation = object.transform().rotation();
    // Once the follow camera has moved its lens, the lens decides the view in place of the
    // object's own transform.
    if (const auto* follow = object.find<VehicleCamera>(); follow != nullptr && follow->lensMoved()) {
        out.cameraPosition = follow->lensPosition();
        out.cameraRotation = follow->lensRotation();
    }
    out.fieldOfView = cam.fieldOfView;
    out.background = cam.background;
}

void SceneViewBuilder::model(const Model& m, const SceneObject& object, const glm::mat4& world, SceneView& out) {
    const ModelData* data = models_.find(m.file);
    if (data == nullptr) return;  // the shelf reported why
    DrawModel d;
    d.model = data;
    d.world = world;
    d.hasPaint = m.paint != nullptr;
    if (m.paint) d.paint = m.paint->color;
    // The search for the body and controller runs only for a model that has a brake material, and
    // once however many it has.
    for (const MeshMaterial& mat : data->materials) {
        if (mat.role == MaterialRole::Brake) {
            d.brake = brakeLight(object);
            break;
        }
    }
    out.models.push_back(d);
}

void SceneViewBuilder::ghost(const GhostModel& g, SceneView& out) {
    const SceneObject* source = g.source.get();
    if (source == nullptr || g.color.a <= 0.0F) return;
    // The source itself may be switched off (a vehicle not chosen this run): its parts are drawn all the same.
    const glm::mat4 at = glm::translate(glm::mat4(1.0F), g.pose.position) * glm::mat4_cast(g.pose.rotation) *
                         glm::scale(glm::mat4(1.0F), source->transform().localScale());
    ghostParts(*source, at, g.color, out);
}

void SceneViewBuilder::ghostParts(const SceneObject& object, const glm::mat4& world, Color color, SceneView& out) {
    const auto* drawn = object.find<Model>();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Component& c = object.component(i);
        if (const auto* m = dynamic_cast<const Model*>(&c)) {
            const std::size_t before = out.models.size();
            model(*m, object, world, out);
            // model adds nothing when the file is not on the shelf; without this check, back()
            // would tint the model of some other object, or read an empty list.
            if (out.models.size() > before) {
                out.models.back().ghost = color;
                out.models.back().brake = 0.0F;  // the lamps are the vehicle's, not the ghost's
            }
        } else if (const auto* shape = dynamic_cast<const Shape*>(&c); shape != nullptr && drawn == nullptr) {
            out.shapes.push_back({shape->form, glm::scale(glm::translate(world, shape->offset), shape->size), color});
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const SceneObject* child = object.child(i);
        // Looks at the child's own switch, not at live(), so a source that is switched off does
        // not hide its parts, while a part switched off by itself stays hidden.
        if (child == nullptr || !child->ownActive() || child->destroying()) continue;
        ghostParts(*child, world * localMatrix(child->transform()), color, out);
    }
}

void SceneViewBuilder::particles(const Particles& puffs, const glm::mat4& world, SceneView& out) {
    // Keeps a lifetime of zero from dividing by zero below; such a puff shows its end size and
    // colour as soon as it has aged a little.
    const float life = std::max(puffs.lifetime, 1e-3F);
    // Puffs grow and shrink with their emitter, as a fire dies down under the hose.
    const float grow = largestScale(world);
    auto mix = [](const Color& a, const Color& b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    for (const Particles::Particle& p : puffs.particles()) {
        const float t = std::clamp(p.age / life, 0.0F, 1.0F);
        // With size 0.2, endSize 1.0 and an emitter scale of 2, a puff halfway through its life is
        // drawn at 2 * 0.6 = 1.2.
        out.particles.push_back({p.position, grow * (puffs.size + (puffs.endSize - puffs.size) * t),
                                 mix(puffs.color, puffs.endColor, t), puffs.glow});
    }
}

// Moves the camera along its line to the target's middle until the target fills the view as a ball
// of fitRadius would; the rotation stays as it is.
void SceneViewBuilder::frame(const Camera& camera, SceneView& out) {
    const SceneObject* target = camera.fit.get();
    if (target == nullptr || !target->live() || camera.fitRadius <= 0.0F) return;
    // Bounds in the target's own space, so that a turning table does not
    // make the view breathe in and out.
    Vec3 lo(std::numeric_limits<float>::max());
    // The bounds start inside out, so the first corner sets both ends; if no model is found they
    // stay so, which the test after the gathering catches.
    Vec3 hi(std::numeric_limits<float>::lowest());
    gatherBounds(*target, glm::mat4(1.0F), lo, hi);
    if (lo.x > hi.x) return;  // nothing drawn to frame
    glm::mat4 world(1.0F);
    // Climbs to the root, putting each parent's matrix on the left; the target's own transform
    // enters here because the bounds were gathered without it.
    for (const SceneObject* o = target; o != nullptr; o = o->parent()) world = localMatrix(o->transform()) * world;
    const Vec3 middle(world * glm::vec4((lo + hi) * 0.5F, 1.0F));
    // Half the bounds' diagonal against the radius: a diagonal of 6 at scale 1 with fitRadius 2
    // gives 1.5, so a camera 4 from the middle moves to 6.
    const float grow = glm::length(hi - lo) * 0.5F * largestScale(world) / camera.fitRadius;
    out.cameraPosition = middle + (out.cameraPosition - middle) * grow;
}

// Widens lo and hi by the models at and below an object. Shapes and particles do not count, and
// neither does a model missing from the shelf.
void SceneViewBuilder::gatherBounds(const SceneObject& object, const glm::mat4& world, Vec3& lo, Vec3& hi) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const auto* m = dynamic_cast<const Model*>(&object.component(i));
        if (m == nullptr) continue;
        const ModelData* data = models_.find(m->file);
        if (data == nullptr) continue;
        for (int k = 0; k < 8; ++k) {
            // The bits of k choose the low or high side of each axis: k = 5 takes the highest x,
            // the lowest y and the highest z. All eight corners are needed, as a turned part may
            // reach furthest with any of them.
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
        // The same rule for children as in ghostParts, so a part switched off by itself does not
        // push the camera back.
        if (child != nullptr && child->ownActive() && !child->destroying()) {
            gatherBounds(*child, world * localMatrix(child->transform()), lo, hi);
        }
    }
}

}  // namespace wh
