// The census of the live scene: which rigid bodies and colliders are there,
// and which of them a step must look at (the rule is at census_ in
// RigidBodyWorldImpl.h).

#include <algorithm>

#include "engine/physics/RigidBodyWorldImpl.h"

namespace wh {

namespace {

// A collider's shape pose in the frame of the body object it belongs to,
// from the local transforms alone so that it does not drift as the body moves.
btTransform localIn(const Collider& c, const SceneObject& bodyObject) {
    const SceneObject* o = &c.object();
    Vec3 p = o->transform().localScale() * c.center();
    Quat q = identityRotation();
    while (o != &bodyObject && o != nullptr) {
        const Transform& t = o->transform();
        p = t.localPosition() + t.localRotation() * p;
        q = t.localRotation() * q;
        o = o->parent();
        if (o != nullptr) p = o->transform().localScale() * p;
    }
    return btTransform(toBt(glm::normalize(q)), toBt(p));
}

}  // namespace

void RigidBodyWorld::Impl::walk(SceneObject& o, int owner) {
    if (!o.ownActive() || o.destroying()) return;
    const std::size_t n = o.componentCount();
    for (std::size_t i = 0; i < n; ++i) {
        Component& c = o.component(i);
        if (c.activeNow() && &c.type() == bodyType_) {
            owner = static_cast<int>(census_.size());
            census_.push_back({&static_cast<RigidBody&>(c), nullptr, -1});
            break;
        }
    }
    const auto first = static_cast<std::uint32_t>(census_.size());
    for (std::size_t i = 0; i < n; ++i) {
        Component& c = o.component(i);
        if (c.activeNow() && &c.type() == colliderType_)
            census_.push_back({nullptr, &static_cast<Collider&>(c), owner, first});
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), owner);
}

void RigidBodyWorld::Impl::retakeCensus(SceneTree& tree) {
    census_.clear();
    for (std::size_t i = 0; i < tree.rootCount(); ++i) walk(*tree.root(i), -1);
    censusGeneration_ = tree.generation();
    // Notes of the old census no longer name anything.
    ++censusCount_;
    reported_.clear();
}

void RigidBodyWorld::Impl::moved(SceneObject& object, std::uint64_t note) {
    if (note >> 32U != censusCount_) {
        object.setMoveNote(0);
        return;
    }
    const auto first = static_cast<std::uint32_t>(note);
    if (first >= census_.size() || census_[first].reported) return;
    census_[first].reported = true;
    reported_.push_back(first);
}

bool RigidBodyWorld::Impl::touch(std::uint32_t i) {
    CensusItem& item = census_[i];
    const int order = static_cast<int>(i);
    if (item.body != nullptr) {
        touchBody(item, order);
        return true;
    }
    // A body comes before its colliders in the census, so its entry is already found.
    const CensusItem* owner = item.owner >= 0 ? &census_[static_cast<std::size_t>(item.owner)] : nullptr;
    if (touchCollider(item, order, owner ? owner->bodyEntry : nullptr, owner ? owner->body : nullptr)) return true;
    item.collider->object().setMoveNote(std::uint64_t{censusCount_} << 32U | item.first);
    return false;
}

void RigidBodyWorld::Impl::gatherWatched() {
    visit_ = watched_;
    for (const std::uint32_t first : reported_) {
        census_[first].reported = false;
        const SceneObject& o = census_[first].collider->object();
        for (std::uint32_t i = first; i < census_.size(); ++i) {
            const Collider* c = census_[i].collider;
            if (c == nullptr || &c->object() != &o) break;
            visit_.push_back(i);
        }
    }
    reported_.clear();
    std::sort(visit_.begin(), visit_.end());
    visit_.erase(std::unique(visit_.begin(), visit_.end()), visit_.end());
}

void RigidBodyWorld::Impl::touchBody(CensusItem& item, int order) {
    RigidBody& rb = *item.body;
    if (item.bodyEntry == nullptr) item.bodyEntry = &bodyEntry(rb);
    BodyEntry& b = *item.bodyEntry;
    b.live = &rb;
    b.seen = steps_;
    b.order = order;
    b.parts.clear();
    bodyOrder_.push_back(&b);
}

BodyEntry& RigidBodyWorld::Impl::bodyEntry(RigidBody& rb) {
    auto& slot = bodies_[&rb];
    // A new component at the address of a freed one is a new body. (The old
    // one's handle has expired; a live one cannot share its address.)
    if (slot && slot->handle.weak().expired()) {
        removeBody(*slot);
        deadBodies_.push_back(std::exchange(slot, nullptr));
    }
    if (!slot) {
        slot = std::make_unique<BodyEntry>();
        slot->handle = rb.handle<RigidBody>();
        slot->key = &rb;
    }
    return *slot;
}

ColliderEntry& RigidBodyWorld::Impl::colliderEntry(Collider& c) {
    auto& slot = colliders_[&c];
    if (slot && slot->handle.weak().expired()) {
        detach(*slot);
        deadColliders_.push_back(std::exchange(slot, nullptr));
    }
    if (!slot) {
        slot = std::make_unique<ColliderEntry>();
        slot->handle = c.handle<Collider>();
        slot->key = &c;
    }
    return *slot;
}

bool RigidBodyWorld::Impl::touchCollider(CensusItem& item, int order, BodyEntry* body, RigidBody* bodyComponent) {
    Collider& c = *item.collider;
    if (item.colliderEntry == nullptr) item.colliderEntry = &colliderEntry(c);
    ColliderEntry& e = *item.colliderEntry;
    e.seen = steps_;
    e.order = order;
    const ColliderRole role =
        c.isTrigger() ? ColliderRole::Trigger : (body ? ColliderRole::Part : ColliderRole::Static);
    if (settled(e, c, role, body)) return false;
    e.live = &c;
    if (role != e.role || body != e.body) {
        detach(e);
        e.role = role;
        e.body = body;
    }
    const ShapeParams params = ShapeParams::of(c, c.transform().scale());
    if (!e.shape || !(params == e.params)) {
        if (e.shape) detach(e);
        e.params = params;
        e.shape = makeShape(params);
    }
    e.center = c.center();
    if (role == ColliderRole::Part) {
        e.local = localIn(c, bodyComponent->object());
        body->parts.push_back(&e);
    }
    colliderOrder_.push_back(&e);
    return true;
}

void RigidBodyWorld::Impl::removeUnseen() {
    std::vector<ColliderEntry*> goneColliders;
    for (auto& [key, c] : colliders_) {
        if (c->seen != steps_) goneColliders.push_back(c.get());
    }
    std::vector<BodyEntry*> goneBodies;
    for (auto& [key, b] : bodies_) {
        if (b->seen != steps_) goneBodies.push_back(b.get());
    }
    // The library keeps its objects in insertion order; remove in a fixed one.
    std::sort(goneColliders.begin(), goneColliders.end(), [](auto* a, auto* b) { return a->order < b->order; });
    std::sort(goneBodies.begin(), goneBodies.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (ColliderEntry* c : goneColliders) {
        detach(*c);
        auto it = colliders_.find(c->key);
        deadColliders_.push_back(std::move(it->second));
        colliders_.erase(it);
    }
    for (BodyEntry* b : goneBodies) {
        removeBody(*b);
        auto it = bodies_.find(b->key);
        deadBodies_.push_back(std::move(it->second));
        bodies_.erase(it);
    }
}

}  // namespace wh
