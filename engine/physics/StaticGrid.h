#pragma once
// The static colliders listed by square cell of the ground, for the
// queries: a ray down from a wheel meets the few colliders of its cell and
// tests each directly. The library's own tree of an area holds boxes that are
// large and overlap (a ground tile, a wall along the whole town), so that a
// ray walks most of its nodes. Internal to engine/physics.

#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsEntries.h"

namespace wh {

// Where a segment first enters a static collider.
struct StaticHit {
    float fraction = 1.0F;  // along the segment
    btVector3 normal{0.0F, 1.0F, 0.0F};
    ColliderEntry* collider = nullptr;
};

class StaticGrid {
public:
    // Metres along x and z; doubled until the grid over every collider has at
    // most kMostCells cells.
    static constexpr float kCellSize = 32.0F;
    static constexpr long kMostCells = 1L << 16;

    // Lists these colliders, posed as their entries say, in this order.
    void fill(const std::vector<ColliderEntry*>& colliders);

    // Narrows hit to the first entry of the segment from -> to into a listed
    // collider, if that comes before hit.fraction.
    void ray(const btVector3& from, const btVector3& to, StaticHit& hit) const;
    // Appends the listed colliders whose boxes meet the box lo..hi, each once.
    void near(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& found) const;

private:
    struct Listed {
        ColliderEntry* collider;
        btTransform pose;
        btVector3 lo;
        btVector3 hi;
    };
    struct CellRange {
        int x0, z0, x1, z1;
        bool empty() const { return x1 < x0 || z1 < z0; }
        long count() const { return empty() ? 0 : (long{x1} - x0 + 1) * (long{z1} - z0 + 1); }
    };
    int cellAlong(float metres, int first, int count) const;
    std::size_t cellIndex(int x, int z) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(nz_) + static_cast<std::size_t>(z);
    }
    // The grid's cells the box lo..hi reaches into.
    CellRange cellsOf(const btVector3& lo, const btVector3& hi) const;
    // Calls visit(listed) once for each collider whose box meets lo..hi, in
    // the order they were listed within a cell.
    template <class Visit>
    void each(const btVector3& lo, const btVector3& hi, Visit visit) const;

    std::vector<Listed> all_;
    float cell_ = kCellSize;
    int x0_ = 0;  // the first cell along x and z, and how many there are
    int z0_ = 0;
    int nx_ = 0;
    int nz_ = 0;
    // Cell c lists items_[start_[c]] up to items_[start_[c + 1]], indexes into all_.
    std::vector<std::uint32_t> start_;
    std::vector<std::uint32_t> items_;
    std::vector<std::uint32_t> wide_;  // too large to list in every cell they reach into
    mutable std::vector<std::uint32_t> met_;
};

}  // namespace wh
