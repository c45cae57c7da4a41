#pragma once
// Static geometry merged by area. Each static collider is a child of the
// compound shape of the square of ground its centre stood on when it was
// added, so the library's broadphase holds one object per area, not one per
// box. A collider that moves keeps its area and is moved inside it; one that
// goes (switched off, destroyed, made a trigger or given a body) leaves it,
// and its area's compound is built again at the next settle(), before the
// library looks at it. The queries find static geometry in the grid, which
// settle() fills again whenever an area changed. Internal to engine/physics.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/StaticGrid.h"

namespace wh {

struct StaticArea {
    std::pair<int, int> square;  // along x and z, in areas
    btCollisionObject object;    // in the dynamics world while it has members
    std::unique_ptr<btCompoundShape> shape;
    // The compound's children in order, once settled: hierarchy order.
    std::vector<ColliderEntry*> members;
    std::vector<std::shared_ptr<btCollisionShape>> shapes;  // what the compound holds, kept alive
    bool rebuild = false;                                   // members came or went
    bool moved = false;                                     // a member moved inside the compound
    bool added = false;
};

class StaticAreas {
public:
    // Metres along x and z: the size of the towns' ground tiles, so that a
    // tile and what stands on it make one area and areas barely overlap.
    static constexpr float kAreaSize = 400.0F;

    StaticAreas(btCollisionWorld& world, int group, int mask) : world_(world), group_(group), mask_(mask) {}
    ~StaticAreas();
    StaticAreas(const StaticAreas&) = delete;
    StaticAreas& operator=(const StaticAreas&) = delete;

    // c has a new pose (c.pose): it joins the area it stands in, or moves
    // inside its own.
    void place(ColliderEntry& c);
    void remove(ColliderEntry& c);
    // Brings each changed area's compound and box in line with its members,
    // and the grid with the areas.
    void settle();
    std::size_t size() const { return areas_.size(); }
    // Every static collider as of the last settle().
    const StaticGrid& grid() const { return grid_; }

private:
    void rebuild(StaticArea& area);
    void mark(StaticArea& area);

    btCollisionWorld& world_;
    int group_;
    int mask_;
    std::map<std::pair<int, int>, std::unique_ptr<StaticArea>> areas_;
    std::vector<StaticArea*> changed_;  // in the order they changed, to settle in
    StaticGrid grid_;
};

}  // namespace wh
