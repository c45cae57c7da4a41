#include "engine/physics/StaticGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/SegmentEntry.h"

namespace wh {

namespace {

// A collider that reaches into more cells than this is looked at by every
// query rather than listed in each; a query across more looks at them all.
constexpr long kMostCellsOfOne = 256;

}  // namespace

int StaticGrid::cellAlong(float metres, int first, int count) const {
    const float c = std::floor(metres / cell_) - static_cast<float>(first);
    // Far outside (or no place at all): the cell before the first or after the last.
    if (!(c >= 0.0F)) return -1;
    if (!(c < static_cast<float>(count))) return count;
    return static_cast<int>(c);
}

StaticGrid::CellRange StaticGrid::cellsOf(const btVector3& lo, const btVector3& hi) const {
    return {std::max(cellAlong(lo.x(), x0_, nx_), 0), std::max(cellAlong(lo.z(), z0_, nz_), 0),
            std::min(cellAlong(hi.x(), x0_, nx_), nx_ - 1), std::min(cellAlong(hi.z(), z0_, nz_), nz_ - 1)};
}

void StaticGrid::fill(const std::vector<ColliderEntry*>& colliders) {
    all_.clear();
    wide_.clear();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (ColliderEntry* c : colliders) {
        Listed l{c, toBt(c->pose), btVector3(), btVector3()};
        c->shape->getAabb(l.pose, l.lo, l.hi);
        lo.setMin(l.lo);
        hi.setMax(l.hi);
        all_.push_back(l);
    }
    nx_ = 0;
    nz_ = 0;
    start_.assign(1, 0);
    items_.clear();
    if (all_.empty()) return;
    // The grid covers every collider, its cells grown until there are not too
    // many. Colliders out of all measure leave no grid: every query looks at each.
    cell_ = kCellSize;
    const auto along = [&](float from, float to) { return std::floor(to / cell_) - std::floor(from / cell_) + 1.0F; };
    const auto fits = [&] { return along(lo.x(), hi.x()) * along(lo.z(), hi.z()) <= static_cast<float>(kMostCells); };
    for (int doubled = 0; doubled < 64 && !fits(); ++doubled) cell_ *= 2.0F;
    if (!fits() || !(lo.x() <= hi.x()) || !(lo.z() <= hi.z())) {
        for (std::size_t i = 0; i < all_.size(); ++i) wide_.push_back(static_cast<std::uint32_t>(i));
        return;
    }
    x0_ = static_cast<int>(std::floor(lo.x() / cell_));
    z0_ = static_cast<int>(std::floor(lo.z() / cell_));
    nx_ = static_cast<int>(along(lo.x(), hi.x()));
    nz_ = static_cast<int>(along(lo.z(), hi.z()));
    // Count, then place: each cell's list in the colliders' order.
    start_.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_) + 1, 0);
    std::vector<CellRange> ranges(all_.size());
    for (std::size_t i = 0; i < all_.size(); ++i) {
        ranges[i] = cellsOf(all_[i].lo, all_[i].hi);
        if (ranges[i].count() > kMostCellsOfOne) {
            wide_.push_back(static_cast<std::uint32_t>(i));
            ranges[i] = {0, 0, -1, -1};
            continue;
        }
        for (int x = ranges[i].x0; x <= ranges[i].x1; ++x) {
            for (int z = ranges[i].z0; z <= ranges[i].z1; ++z) ++start_[cellIndex(x, z) + 1];
        }
    }
    for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    items_.resize(start_.back());
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < all_.size(); ++i) {
        const CellRange& r = ranges[i];
        for (int x = r.x0; x <= r.x1; ++x) {
            for (int z = r.z0; z <= r.z1; ++z) items_[next[cellIndex(x, z)]++] = static_cast<std::uint32_t>(i);
        }
    }
}

template <class Visit>
void StaticGrid::each(const btVector3& lo, const btVector3& hi, Visit visit) const {
    auto meets = [&](const Listed& l) { return TestAabbAgainstAabb2(lo, hi, l.lo, l.hi); };
    const CellRange r = cellsOf(lo, hi);
    if (r.count() > kMostCellsOfOne) {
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
            const std::size_t c = cellIndex(x, z);
            for (std::uint32_t k = start_[c]; k < start_[c + 1]; ++k) {
                const std::uint32_t i = items_[k];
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
