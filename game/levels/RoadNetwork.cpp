/*
 * Turns the segment list into a graph of junctions and answers position and way-finding queries
 * from it. The graph is built on the first query and kept for later ones. nearest projects a point
 * onto the usable segments, and onRoad, route and laneRoute build on its result. route runs a
 * shortest-path search over the junctions plus two temporary nodes, and laneRoute shifts the
 * points it gets back to the right. Rejected segments keep their index, so a segment number is
 * valid in both Segments and the graph's per-segment lists.
 */
#include "game/levels/RoadNetwork.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <string>

namespace wh {

namespace {

// Ends closer than the join distance get the same number.
std::size_t junctionOf(std::vector<Vec3>& points, Vec3 p) {
    // The first stored point within reach wins and keeps its position. Ends at 0, 0.4 and 0.8
    // along a line give two junctions: 0.4 joins 0, but 0.8 is too far from 0 and starts its own.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (glm::length(points[i] - p) < RoadNetwork::kJoinDistance) return i;
    }
    points.push_back(p);
    return points.size() - 1;
}

}  // namespace

const RoadNetwork::Junctions& RoadNetwork::junctions() const {
    // Only the segment count is compared, so editing a segment in place keeps the old graph.
    // builtFor starts at the largest size, which makes even an empty list build once.
    if (junctions_.builtFor == Segments.size()) return junctions_;
    Junctions j;
    j.from.resize(Segments.size());
    j.to.resize(Segments.size());
    j.length.resize(Segments.size());
    for (std::size_t i = 0; i < Segments.size(); ++i) {
        const RoadSegment& s = Segments[i];
        j.length[i] = glm::length(s.To - s.From);
        // The length test also keeps nearest from dividing by zero. A rejected segment leaves its
        // from and to at 0, which looks like a real junction, so usable must be checked before
        // reading them.
        j.usable.push_back(j.length[i] > kJoinDistance && s.Width > 0.0F && s.Lanes > 0 ? 1 : 0);
        if (!j.usable.back()) continue;
        j.from[i] = junctionOf(j.points, s.From);
        j.to[i] = junctionOf(j.points, s.To);
    }
    j.links.resize(j.points.size());
    for (std::size_t i = 0; i < Segments.size(); ++i) {
        if (!j.usable[i]) continue;
        j.links[j.from[i]].push_back({j.to[i], j.length[i]});
        j.links[j.to[i]].push_back({j.from[i], j.length[i]});
    }
    j.builtFor = Segments.size();
    junctions_ = std::move(j);
    return junctions_;
}

void RoadNetwork::created() {
    for (std::size_t i = 0; i < Segments.size(); ++i) {
        if (!usable(i)) {
            refs_.report(*this, "Segments[" + std::to_string(i) + "]",
                         "needs two different end points, a width and at least one lane; left out");
        }
    }
}

bool RoadNetwork::usable(std::size_t segment) const { return junctions().usable[segment] != 0; }

RoadNetwork::Nearest RoadNetwork::nearest(Vec3 p) const {
    const Junctions& j = junctions();
    Nearest best;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < Segments.size(); ++i) {
        if (!j.usable[i]) continue;
        const RoadSegment& s = Segments[i];
        const Vec3 d = s.To - s.From;
        // Clamping keeps the point on the segment. With From at x 0, To at x 10 and p at x 12, z
        // 3, t is 1.2 and becomes 1, giving a distance of about 3.6.
        const float t = std::clamp(glm::dot(p - s.From, d) / glm::dot(d, d), 0.0F, 1.0F);
        const Vec3 point = s.From + t * d;
        const float distance = glm::length(p - point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = Nearest{i, point, t, distance};
        }
    }
    return best;
}

bool RoadNetwork::onRoad(Vec3 p) const {
    const Nearest n = nearest(p);
    // The sign test comes first because without a usable segment the index is 0 and Segments may
    // be empty.
    return n.distance >= 0.0F && n.distance <= 0.5F * Segments[n.segment].Width;
}

std::vector<Vec3> RoadNetwork::route(Vec3 from, Vec3 to) const {
    const Nearest a = nearest(from);
    const Nearest b = nearest(to);
    if (a.distance < 0.0F || b.distance < 0.0F) return {};

    const Junctions& j = junctions();
    // Two more nodes: the start and the end on their roads.
    const std::size_t start = j.points.size();
    const std::size_t end = start + 1;
    const std::size_t count = end + 1;
    std::vector<Edge> fromStart{{j.from[a.segment], a.along * j.length[a.segment]},
                                {j.to[a.segment], (1.0F - a.along) * j.length[a.segment]}};
    // When both points share a road, the direct stretch competes with the ways through its
    // junctions.
    if (a.segment == b.segment) fromStart.push_back({end, glm::length(b.point - a.point)});
    auto toEnd = [&](std::size_t node) -> float {
        if (node == j.from[b.segment]) return b.along * j.length[b.segment];
        if (node == j.to[b.segment]) return (1.0F - b.along) * j.length[b.segment];
        return -1.0F;
    };

    std::vector<float> cost(count, std::numeric_limits<float>::max());
    std::vector<std::size_t> previous(count, count);
    using Entry = std::pair<float, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[start] = 0.0F;
    open.push({0.0F, start});
    while (!open.empty()) {
        // Named copies, not a structured binding: the lambda below captures them.
        const float c = open.top().first;
        const std::size_t node = open.top().second;
        open.pop();
        // A node is pushed again whenever its cost drops, so older, dearer entries are skipped
        // here.
        if (c > cost[node]) continue;
        if (node == end) break;
        auto relax = [&](std::size_t next, float step) {
            if (c + step < cost[next]) {
                cost[next] = c + step;
                previous[next] = node;
                open.push({cost[next], next});
            }
        };
        // The start's number lies past the end of links, so it must not reach the look-up below.
        if (node == start) {
            for (const Edge& e : fromStart) relax(e.node, e.cost);
            continue;
        }
        for (const Edge& e : j.links[node]) relax(e.node, e.cost);
        if (const float last = toEnd(node); last >= 0.0F) relax(end, last);
    }
    if (previous[end] == count) return {};

    // Built from the far end and then reversed: a way over junctions 2 and 5 comes out as 2, 5,
    // b.point, to.
    std::vector<Vec3> points{to, b.point};
    for (std::size_t node = previous[end]; node != start; node = previous[node]) points.push_back(j.points[node]);
    std::reverse(points.begin(), points.end());
    return points;
}

std::vector<Vec3> RoadNetwork::laneRoute(Vec3 from, Vec3 to) const {
    std::vector<Vec3> points = route(from, to);
    if (points.size() < 2) return points;
    std::vector<Vec3> lanes = points;
    auto flatUnit = [](Vec3 v) {
        v.y = 0.0F;
        const float len = glm::length(v);
        return len > 1e-4F ? v / len : Vec3(0.0F);
    };
    // The last point is the destination itself and is not shifted.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 in = flatUnit(points[i] - (i == 0 ? from : points[i - 1]));
        const Vec3 out = flatUnit(points[i + 1] - points[i]);
        // At a corner the shift follows the mean of both directions: coming along +z and leaving
        // along +x moves the point towards +x and -z. A full reversal sums to zero and leaves the
        // point on the centre line.
        const Vec3 along = flatUnit(in + out);
        const Vec3 rightward(along.z, 0.0F, -along.x);
        const Nearest n = nearest(points[i]);
        lanes[i] = points[i] + rightward * (0.25F * Segments[n.segment].Width);
    }
    return lanes;
}

}  // namespace wh
