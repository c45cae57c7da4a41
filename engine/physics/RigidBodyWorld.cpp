/*
 * Runs one physics step over the live scene and forwards the public calls to Impl. A step picks
 * the census items to look at, refreshes their entries, brings the library's objects in line,
 * integrates, writes the results back and sends the trigger events last. Entries outlive a step,
 * while colliderOrder_ and bodyOrder_ are filled anew by each. Outside that cycle, forget() takes
 * out destroyed colliders and bodies without waiting for the next step.
 */
#include "engine/physics/RigidBodyWorld.h"

#include <algorithm>

#include "engine/physics/RigidBodyWorldImpl.h"

namespace wh {

void RigidBodyWorld::Impl::step(SceneTree& tree, float dt) {
    // Must advance first: touching an entry stamps it with this number, and removeUnseen() drops
    // those with another. New entries start at -1.
    ++steps_;
    colliderOrder_.clear();
    bodyOrder_.clear();
    // A new census looks at every item; else only at those that may have
    // changed. Either way in hierarchy order, so the library sees the same.
    const bool newCensus = takeCensus(tree);
    if (newCensus) {
        visit_.resize(census_.size());
        for (std::uint32_t i = 0; i < census_.size(); ++i) visit_[i] = i;
    } else {
        gatherWatched();
    }
    watched_.clear();
    // Indices rise, so a body comes before its colliders: touchBody() empties parts before
    // touchCollider() adds to it.
    for (const std::uint32_t i : visit_) {
        if (touch(i)) watched_.push_back(i);
    }
    // An unchanged census saw every entry the last step kept.
    if (newCensus) removeUnseen();
    for (ColliderEntry* c : colliderOrder_) syncCollider(*c);
    areas_.settle();
    for (BodyEntry* b : bodyOrder_) syncBody(*b, dt);

    // With zero substeps allowed, the library integrates once over dt instead of saving up time
    // for fixed ticks.
    dynamics_.stepSimulation(dt, 0, dt);

    writeBack();
    updateSensors();
    const auto events = pairs_.update(overlaps());
    for (ColliderEntry* c : colliderOrder_) c->live = nullptr;
    for (BodyEntry* b : bodyOrder_) b->live = nullptr;
    dispatch(tree, events);
    deadColliders_.clear();
    deadBodies_.clear();
}

void RigidBodyWorld::Impl::forget(SceneTree& tree) {
    censusGeneration_ = 0;
    census_.clear();
    watched_.clear();
    reported_.clear();
    // Move notes carry this count in their upper half, so raising it makes moved() clear notes
    // that index the dropped census.
    ++censusCount_;
    auto goneCollider = [](const ColliderEntry* c) {
        Collider* live = c->handle.get();
        return live == nullptr || live != c->key || live->object().destroying();
    };
    // The leaves go out while the entries still exist; the loops below free them.
    const auto leaves = pairs_.drop(goneCollider);
    dispatch(tree, leaves);

    std::vector<ColliderEntry*> colliders;
    for (auto& [key, c] : colliders_) {
        if (goneCollider(c.get())) colliders.push_back(c.get());
    }
    std::vector<BodyEntry*> bodies;
    for (auto& [key, b] : bodies_) {
        RigidBody* live = b->handle.get();
        if (live == nullptr || live != b->key || live->object().destroying()) bodies.push_back(b.get());
    }
    // Map order can depend on addresses; sorting by hierarchy order keeps the library's removals
    // in a repeatable sequence.
    std::sort(colliders.begin(), colliders.end(), [](auto* a, auto* b) { return a->order < b->order; });
    std::sort(bodies.begin(), bodies.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (ColliderEntry* c : colliders) {
        detach(*c);
        // The entry is about to be freed, so no body may keep it in builtParts.
        for (auto& [key, b] : bodies_) {
            if (std::find(b->builtParts.begin(), b->builtParts.end(), c) != b->builtParts.end()) {
                std::erase(b->builtParts, c);
                b->shapeDirty = true;
            }
        }
        colliders_.erase(c->key);
    }
    for (BodyEntry* b : bodies) {
        removeBody(*b);
        // Queries read bodyOrder_ between steps, so the body must leave it before it is freed.
        std::erase(bodyOrder_, b);
        for (auto& [key, c] : colliders_) {
            if (c->body == b) c->body = nullptr;
        }
        bodies_.erase(b->key);
    }
    // Rays and touches until the next step must not meet what went.
    areas_.settle();
}

// ---- the public face ------------------------------------------------------------

RigidBodyWorld::RigidBodyWorld() : impl_(std::make_unique<Impl>()) {}
RigidBodyWorld::~RigidBodyWorld() = default;

std::string RigidBodyWorld::libraryVersion() {
    // The version is one number: 324 gives 324 / 100 = 3 and 324 % 100 = 24.
    const int v = btGetVersion();
    return std::to_string(v / 100) + "." + std::to_string(v % 100);
}

void RigidBodyWorld::step(SceneTree& tree, float dt) { impl_->step(tree, dt); }
void RigidBodyWorld::forget(SceneTree& tree) { impl_->forget(tree); }
void RigidBodyWorld::moved(SceneObject& object, std::uint64_t note) { impl_->moved(object, note); }

std::optional<RayHit> RigidBodyWorld::raycast(Vec3 from, Vec3 to, const RigidBody* ignore) const {
    return impl_->raycast(from, to, ignore);
}
bool RigidBodyWorld::touchesSolid(Vec3 centre, float radius, const RigidBody* ignore) {
    return impl_->touchesSolid(centre, radius, ignore);
}
void RigidBodyWorld::teleport(RigidBody& body) { impl_->teleport(body); }
std::optional<std::pair<Vec3, Vec3>> RigidBodyWorld::localBounds(const RigidBody& body) const {
    return impl_->localBounds(body);
}

long RigidBodyWorld::stepCount() const { return impl_->steps_; }
std::size_t RigidBodyWorld::bodyCount() const { return impl_->bodies_.size(); }
std::size_t RigidBodyWorld::colliderCount() const { return impl_->colliders_.size(); }
std::size_t RigidBodyWorld::overlapCount() const { return impl_->pairs_.size(); }

}  // namespace wh
