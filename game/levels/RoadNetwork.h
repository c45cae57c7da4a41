#pragma once
// The town's roads as centre lines: the minimap draws them, traffic drives
// their lanes and the autopilot finds its way along them. Positions are in
// world space; segments that meet share an end point, so a junction is an
// end point that several segments name.

#include <cstddef>
#include <vector>

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/objects.h"

namespace wh {

struct RoadSegment {
    Vec3 From{0.0F};
    Vec3 To{0.0F};
    float Width = 12.0F;  // kerb to kerb, metres
    int Lanes = 2;        // both directions together; half each way
    bool Main = false;    // traffic drives the main roads

    template <class V>
    void fields(V& v) {
        v("From", From);
        v("To", To);
        v("Width", Width);
        v("Lanes", Lanes);
        v("Main", Main);
    }
};

class RoadNetwork : public Component {
public:
    static constexpr const char* kTypeName = "RoadNetwork";

    std::vector<RoadSegment> Segments;

    template <class V>
    void fields(V& v) {
        v("Segments", Segments);
    }

    void created() override;

    struct Nearest {
        std::size_t segment = 0;
        Vec3 point{0.0F};        // on the centre line
        float along = 0.0F;      // 0 at From, 1 at To
        float distance = -1.0F;  // from the centre line; negative: no usable segment
    };
    // The closest centre-line point to p, measured in space, so that the
    // bridge and the road under it are told apart.
    Nearest nearest(Vec3 p) const;
    // True when p stands within a segment's width.
    bool onRoad(Vec3 p) const;
    // Road points from the road nearest from to the road nearest to: the
    // shortest way along the centre lines, through the junctions between,
    // ending with to itself. Empty when the two are not connected.
    std::vector<Vec3> route(Vec3 from, Vec3 to) const;
    // The same way kept to the lane on the right of travel: each road point
    // moves a quarter of its road's width to the right; to stays as it is.
    std::vector<Vec3> laneRoute(Vec3 from, Vec3 to) const;
    // Whether a segment takes part in the queries: a segment of no length,
    // no width or no lanes is reported once and left out.
    bool usable(std::size_t segment) const;

    // End points closer than this are one junction.
    static constexpr float kJoinDistance = 0.5F;

private:
    // Junction numbers of every segment's two ends and what joins them,
    // worked out once for the segments as loaded (again if their number changes).
    struct Edge {
        std::size_t node;
        float cost;
    };
    struct Junctions {
        std::vector<Vec3> points;
        std::vector<std::size_t> from;
        std::vector<std::size_t> to;
        std::vector<float> length;
        std::vector<char> usable;              // read in every look-up: bytes, not packed bits
        std::vector<std::vector<Edge>> links;  // by junction: the segments' other ends
        std::size_t builtFor = static_cast<std::size_t>(-1);
    };
    const Junctions& junctions() const;

    RefCheck refs_;
    mutable Junctions junctions_;
};

}  // namespace wh
