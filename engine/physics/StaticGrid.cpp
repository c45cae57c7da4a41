#include "engine/physics/StaticGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/SegmentEntry.h"

namespace wh {

namespace {

// Cells this far out are the last ones, so that a collider thrown far away
// (or to no place at all) still has a cell.
constexpr float kFarthestCell = 1.0e6F;
// A collider that reaches into more cells than this is looked at by every
// query rather than listed in each; a query across more looks at them all.
constexpr long kMostCells = 256;

struct CellRange {
    int x0, z0, x1, z1;
    long count() const { return (long{x1} - x0 + 1) * (long{z1} - z0 + 1); }
};

int cellAlong(float metres) {
    float c = std::floor(metres / StaticGrid::kCellSize);
    if (!(c >= -kFarthestCell)) c = -kFarthestCell;
    if (!(c <= kFarthestCell)) c = kFarthestCell;
    return static_cast<int>(c);
}

CellRange cellsOf(const btVector3& lo, const btVector3& hi) {
    return {cellAlong(lo.x()), cellAlong(lo.z()), cellAlong(hi.x()), cellAlong(hi.z())};
}

std::uint64_t key(int x, int z) {
    return std::uint64_t{static_cast<std::uint32_t>(x)} << 32U | static_cast<std::uint32_t>(z);
}

}  // namespace

void StaticGrid::fill(const std::vector<ColliderEntry*>& colliders) {
    all_.clear();
    cells_.clear();
    wide_.clear();
    for (ColliderEntry* c : colliders) {
        Listed l{c, toBt(c->pose), btVector3(), btVector3()};
        c->shape->getAabb(l.pose, l.lo, l.hi);
        const auto index = static_cast<std::uint32_t>(all_.size());
        all_.push_back(l);
        const CellRange r = cellsOf(l.lo, l.hi);
        if (r.count() > kMostCells) {
            wide_.push_back(index);
            continue;
        }
        for (int x = r.x0; x <= r.x1; ++x) {
            for (int z = r.z0; z <= r.z1; ++z) cells_[key(x, z)].push_back(index);
        }
    }
}

template <class Visit>
void StaticGrid::each(const btVector3& lo, const btVector3& hi, Visit visit) const {
    auto meets = [&](const Listed& l) { return TestAabbAgainstAabb2(lo, hi, l.lo, l.hi); };
    const CellRange r = cellsOf(lo, hi);
    if (r.count() > kMostCells) {
        for (const Listed& l : all_) {
            if (meets(l)) visit(l);
        }
        return;
    }
    for (const std::uint32_t i : wide_) {
        if (meets(all_[i])) visit(all_[i]);
    }
    // A collider that reaches into several of the cells is met once.
    const bool several = r.count() > 1;
    met_.clear();
    for (int x = r.x0; x <= r.x1; ++x) {
        for (int z = r.z0; z <= r.z1; ++z) {
            const auto it = cells_.find(key(x, z));
            if (it == cells_.end()) continue;
            for (const std::uint32_t i : it->second) {
                if (!meets(all_[i])) continue;
                if (several) {
                    if (std::find(met_.begin(), met_.end(), i) != met_.end()) continue;
                    met_.push_back(i);
                }
                visit(all_[i]);
            }
        }
    }
}

void StaticGrid::ray(const btVector3& from, const btVector3& to, StaticHit& hit) const {
    btVector3 lo = from;
    btVector3 hi = from;
    lo.setMin(to);
    hi.setMax(to);
    each(lo, hi, [&](const Listed& l) {
        const auto e = segmentEntry(*l.collider->shape, l.pose, from, to);
        if (!e || !(e->fraction < hit.fraction)) return;
        hit.fraction = e->fraction;
        hit.normal = e->normal;
        hit.collider = l.collider;
    });
}

void StaticGrid::near(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& found) const {
    each(lo, hi, [&](const Listed& l) { found.push_back(l.collider); });
}

}  // namespace wh
