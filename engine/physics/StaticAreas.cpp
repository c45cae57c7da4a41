#include "engine/physics/StaticAreas.h"

#include <algorithm>
#include <cmath>

namespace wh {

namespace {

// Squares this far out are the last ones, so that a collider thrown far
// away (or to no place at all) still has a square.
constexpr float kFarthestSquare = 1.0e6F;

int squareAlong(float metres) {
    float s = std::floor(metres / StaticAreas::kAreaSize);
    if (!(s >= -kFarthestSquare)) s = -kFarthestSquare;
    if (!(s <= kFarthestSquare)) s = kFarthestSquare;
    return static_cast<int>(s);
}

std::pair<int, int> squareOf(const btVector3& p) { return {squareAlong(p.x()), squareAlong(p.z())}; }

}  // namespace

StaticAreas::~StaticAreas() {
    for (auto& [square, area] : areas_) {
        if (area->added) world_.removeCollisionObject(&area->object);
    }
}

void StaticAreas::mark(StaticArea& area) {
    if (!area.rebuild && !area.moved) changed_.push_back(&area);
}

void StaticAreas::place(ColliderEntry& c) {
    if (c.area == nullptr) {
        const auto square = squareOf(toBt(c.pose.position));
        auto& slot = areas_[square];
        if (!slot) {
            slot = std::make_unique<StaticArea>();
            slot->square = square;
            // Contacts multiply the two frictions: the body's own value decides.
            slot->object.setFriction(1.0F);
            // Static geometry never needs its box refreshed by the library.
            slot->object.forceActivationState(ISLAND_SLEEPING);
        }
        mark(*slot);
        slot->rebuild = true;
        slot->members.push_back(&c);
        c.area = slot.get();
        c.child = -1;
        return;
    }
    StaticArea& area = *c.area;
    // An area waiting to be built takes the new pose then.
    if (area.rebuild) return;
    area.shape->updateChildTransform(c.child, toBt(c.pose), false);
    mark(area);
    area.moved = true;
}

void StaticAreas::remove(ColliderEntry& c) {
    if (c.area == nullptr) return;
    StaticArea& area = *c.area;
    std::erase(area.members, &c);
    mark(area);
    area.rebuild = true;
    c.area = nullptr;
    c.child = -1;
}

void StaticAreas::settle() {
    if (changed_.empty()) return;
    for (StaticArea* area : changed_) {
        if (area->rebuild) {
            rebuild(*area);
        } else {
            area->shape->recalculateLocalAabb();
            world_.updateSingleAabb(&area->object);
        }
        area->rebuild = false;
        area->moved = false;
    }
    for (StaticArea* area : changed_) {
        if (area->members.empty()) areas_.erase(area->square);
    }
    changed_.clear();
    std::vector<ColliderEntry*> all;
    for (const auto& [square, area] : areas_) all.insert(all.end(), area->members.begin(), area->members.end());
    grid_.fill(all);
}

void StaticAreas::rebuild(StaticArea& area) {
    if (area.added) world_.removeCollisionObject(&area.object);
    area.added = false;
    // Hierarchy order, whatever the order the members came and went in.
    std::sort(area.members.begin(), area.members.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->order < b->order; });
    auto shape = std::make_unique<btCompoundShape>(true, static_cast<int>(area.members.size()));
    std::vector<std::shared_ptr<btCollisionShape>> shapes;
    shapes.reserve(area.members.size());
    for (ColliderEntry* m : area.members) {
        m->child = shape->getNumChildShapes();
        shape->addChildShape(toBt(m->pose), m->shape.get());
        shapes.push_back(m->shape);
    }
    area.object.setCollisionShape(shape.get());
    area.shape = std::move(shape);
    area.shapes = std::move(shapes);
    if (area.members.empty()) return;
    world_.addCollisionObject(&area.object, group_, mask_);
    area.added = true;
}

}  // namespace wh
