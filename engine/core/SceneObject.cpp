/*
 * Keeps world poses as a cache over local ones: a change marks the subtree stale, and refresh
 * works the values out again from the parent. Changes of parent, active switch or components first
 * settle the object's own flags and links, then go to SceneTree::refresh, which runs the component
 * callbacks. Timed calls and routines are handed to the tree's scheduler with times taken from the
 * tree's clock.
 */
#include <algorithm>

#include "engine/core/GameClock.h"
#include "engine/core/ObjectAccess.h"
#include "engine/core/Scheduler.h"
#include "platform/log.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

// ---- Transform -------------------------------------------------------------

void Transform::changed() {
    // The subtree was marked when this transform went stale, so the walk can stop. Several moves
    // between two refreshes therefore cost one walk and one report.
    if (stale_) return;
    stale_ = true;
    owner_->reportMove();
    for (const auto& ch : owner_->children_) ch->transform_.changed();
}

void Transform::refresh() const {
    const SceneObject* p = owner_->parent();
    if (p == nullptr) {
        worldPosition_ = position_;
        worldRotation_ = rotation_;
        worldScale_ = scale_;
    } else {
        const Transform& pt = p->transform();
        worldPosition_ = pt.transformPoint(position_);
        // Normalized so that rounding errors do not build up down a deep chain of parents.
        worldRotation_ = glm::normalize(pt.rotation() * rotation_);
        worldScale_ = pt.scale() * scale_;
    }
    ++version_;
    stale_ = false;
}

Vec3 Transform::transformPoint(Vec3 local) const { return position() + rotation() * (scale_ * local); }

namespace {
// The accumulated scale of the ancestors, taken per axis (no shear).
Vec3 worldScale(const SceneObject* o) {
    Vec3 s(1.0F);
    // Counts o itself, which is why setPosition passes the parent and not the owner.
    for (; o != nullptr; o = o->parent()) s *= o->transform().localScale();
    return s;
}
}  // namespace

void Transform::setPosition(Vec3 p) {
    const SceneObject* parent = owner_->parent();
    if (parent == nullptr) {
        setLocalPosition(p);
        return;
    }
    const Vec3 s = worldScale(parent);
    const Vec3 local = glm::inverse(parent->transform().rotation()) * (p - parent->transform().position());
    // Example: a root parent at x 10, unrotated, with scale 2, and p at x 16 give 16 - 10 = 6,
    // then 6 / 2 = 3 as local x. An axis scaled to 0 has no inverse, so its local value becomes 0
    // instead of a division by zero.
    setLocalPosition(Vec3(s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0));
}

void Transform::setRotation(Quat q) {
    const SceneObject* parent = owner_->parent();
    // World rotation is parent times local, so the parent's inverse must stand on the left.
    setLocalRotation(parent == nullptr ? q : glm::inverse(parent->transform().rotation()) * q);
}

Vec3 Transform::forward() const { return rotation() * Vec3(0.0F, 0.0F, 1.0F); }
Vec3 Transform::up() const { return rotation() * Vec3(0.0F, 1.0F, 0.0F); }
Vec3 Transform::right() const { return rotation() * Vec3(1.0F, 0.0F, 0.0F); }

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 dir = target - position();
    // A target at the object's own position gives no direction, and normalizing a zero vector
    // would put NaN into the rotation; the old rotation stays.
    if (glm::length(dir) < 1e-6F) return;
    // quatLookAtLH keeps +z as forward.
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

// ---- SceneObject -------------------------------------------------------------

SceneObject::SceneObject(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::updateLive() {
    // Tells whether the active switches from here up are on, not whether the object is in the
    // tree. An object still being built can have live_ set; SceneTree::isLive answers the other
    // question.
    const bool now = ownActive_ && (parent_ == nullptr || parent_->live_);
    if (now == live_) return;  // the subtree below already agrees
    live_ = now;
    for (const auto& ch : children_) ch->updateLive();
}

void SceneObject::moveReported() {
    if (PhysicsWorld* world = ObjectAccess::tree(*this).physicsWorld()) world->moved(*this, moveNote_);
}

void SceneObject::parentChanged() {
    transform_.changed();
    updateLive();
}

void SceneObject::setTag(std::string tag) {
    tag_ = std::move(tag);
    // The tree caches its tag lookups, so without this firstTagged could go on answering for the
    // old tag.
    ObjectAccess::tree(*this).changed();
}

void SceneObject::setActive(bool active) {
    if (ownActive_ == active) return;
    ownActive_ = active;
    // The flags of the whole subtree are settled before refresh runs callbacks, so a callback sees
    // no half-switched subtree.
    updateLive();
    ObjectAccess::tree(*this).refresh(*this);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Read before detaching, since the world pose depends on the old parent. With keepWorld it is
    // written back under the new one; the local scale is left as it is.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    // The old parent's list may hold the last reference, so this one keeps the object alive
    // through the move.
    auto self = shared_from_this();
    SceneTree& tree = ObjectAccess::tree(*this);
    // Asked before detaching, which clears what isLive looks at. An object outside the tree that
    // loses its parent must not become a root of the live scene.
    const bool wasLive = tree.isLive(*this);
    tree.detachFromParent(*this);
    if (parent != nullptr) {
        parent_ = parent;
        parent->children_.push_back(self);
        parentChanged();
    } else if (wasLive) {
        tree.attach(self, nullptr);
    }
    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
    }
    // Comes last, so that callbacks see the final parent and pose.
    tree.refresh(*this);
}

SceneObject* SceneObject::child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }

std::string SceneObject::path() const { return parent_ == nullptr ? "/" + name_ : parent_->path() + "/" + name_; }

Component& SceneObject::addComponent(const TypeInfo& type) {
    auto c = type.create();
    // The links are set before the component is listed, because refresh below may call created(),
    // which can already use its object and type.
    c->object_ = this;
    c->type_ = &type;
    c->key_ = type.key;
    components_.push_back(c);
    // Outside the live tree (an object being built) no component is active,
    // so there is nothing to create or activate yet.
    SceneTree& tree = ObjectAccess::tree(*this);
    if (tree.isLive(*this))
        tree.refresh(*this);
    else
        tree.changed();
    return *c;
}

// ---- Component -------------------------------------------------------------

void Component::callAfter(std::string_view operation, float delaySeconds) {
    SceneTree& e = ObjectAccess::tree(*object_);
    e.scheduler().schedule(*this, operation, e.clock().time() + delaySeconds, 0.0);
}

void Component::callEvery(std::string_view operation, float delaySeconds, float intervalSeconds) {
    SceneTree& e = ObjectAccess::tree(*object_);
    // An interval of 0 is what callAfter passes for a single call, so a repeating call cannot use
    // it.
    if (intervalSeconds <= 0.0F) {
        logError("repeating call of " + type().name + "." + std::string(operation) + " needs an interval above 0");
        return;
    }
    e.scheduler().schedule(*this, operation, e.clock().time() + delaySeconds, intervalSeconds);
}

void Component::cancelCalls(std::string_view operation) {
    ObjectAccess::tree(*object_).scheduler().cancel(*this, operation);
}

bool Component::hasCallPending(std::string_view operation) const {
    return ObjectAccess::tree(*object_).scheduler().hasCallPending(*this, operation);
}

void Component::startRoutine(Routine routine) {
    SceneTree& e = ObjectAccess::tree(*object_);
    e.scheduler().startRoutine(*this, std::move(routine), e.clock().time(), e.clock().frameCount());
}

void Component::stopAllRoutines() { ObjectAccess::tree(*object_).scheduler().stopRoutines(*this); }

}  // namespace wh
