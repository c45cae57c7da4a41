#include "game/mission/hud/Minimap.h"

#include <algorithm>
#include <cmath>

#include "game/mission/player/DrivenVehicle.h"
#include "platform/runtime.h"

namespace wh {

namespace {
constexpr Vec3 kWorldUp(0.0F, 1.0F, 0.0F);
constexpr Color kRoad{0.72F, 0.74F, 0.78F, 1.0F};
constexpr Color kDestination{1.0F, 0.78F, 0.1F, 1.0F};
constexpr Color kInk{0.05F, 0.06F, 0.09F, 1.0F};
constexpr Color kPlayer{1.0F, 1.0F, 1.0F, 1.0F};
constexpr Color kRunwayLine{0.92F, 0.93F, 0.95F, 1.0F};
constexpr float kCarLength = 0.05F;  // map widths: big enough to see, whatever the range
constexpr float kCarWidth = 0.028F;
constexpr float kCarRim = 0.008F;
constexpr float kWayWidth = 5.0F;      // reference pixels
constexpr float kMinRoadWidth = 3.0F;  // reference pixels
constexpr float kMinRunwayWidth = 14.0F;
constexpr float kEdge = 0.06F;        // a destination off the map is held this far inside its edge
constexpr float kCellsAcross = 4.0F;  // the ground's picture is made again each time the player crosses this share
constexpr float kHalfDiagonal = 0.71F;

Vec3 flat(Vec3 v) {
    v.y = 0.0F;
    return v;
}

// The flat distance from p to the segment a-b.
float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = flat(b - a);
    const Vec3 ap = flat(p - a);
    const float span = glm::dot(ab, ab);
    const float t = span > 0.0F ? std::clamp(glm::dot(ap, ab) / span, 0.0F, 1.0F) : 0.0F;
    return glm::length(ap - ab * t);
}

Sketch::Stroke shape(std::vector<Vec2> corners, Color color) {
    Sketch::Stroke s;
    s.points = std::move(corners);
    s.color = color;
    s.filled = true;
    return s;
}

std::vector<Vec2> diamond(Vec2 at, float r) {
    return {{at.x, at.y + r}, {at.x + r, at.y}, {at.x, at.y - r}, {at.x - r, at.y}};
}
}  // namespace

Vec2 Minimap::View::map(Vec3 world) const {
    const Vec3 d = flat(world - centre);
    return {0.5F + glm::dot(d, right) / range, 0.5F + glm::dot(d, ahead) / range};
}

float Minimap::sidePixels() const {
    // The map's own size where its layout fixes it, else a usual one.
    const auto* r = object().find<UiRect>();
    if (r == nullptr || r->anchorMin != r->anchorMax) return 200.0F;
    return std::max(1.0F, std::min(r->offsetMax.x - r->offsetMin.x, r->offsetMax.y - r->offsetMin.y));
}

void Minimap::afterUpdate() {
    auto* sketch = object().find<Sketch>();
    // Without roads (the airfield's open country) the way is a straight line.
    RoadNetwork* roads = Roads ? refs_.need(*this, Roads, "Roads") : nullptr;
    if (sketch == nullptr || (Roads && roads == nullptr) || Range <= 0.0F) return;
    sketch->strokes.clear();
    sketch->backdrop = Sketch::Backdrop{};
    VehicleController* player = driven_.get();
    if (player == nullptr || !isDriven(*player)) {
        player = drivenVehicle(runtime().scenes());
        driven_ = player != nullptr ? player->handle<VehicleController>() : Handle<VehicleController>();
        destination_ = Handle<SceneObject>();
    }
    if (player == nullptr) return;
    const Transform& t = player->transform();
    Vec3 ahead = flat(t.forward());
    if (glm::length(ahead) < 1e-4F) ahead = Vec3(0.0F, 0.0F, 1.0F);
    ahead = glm::normalize(ahead);
    const View view{t.position(), ahead, glm::cross(kWorldUp, ahead), Range};

    // Working out a way costs a search of the whole network: only when the
    // destination changes or moves, or the player leaves the way.
    sinceCheck_ += runtime().time().frameSeconds();
    SceneObject* destination = destination_.get();
    bool stale = destination == nullptr || !destination->live();
    if (!stale && sinceCheck_ >= kRouteSeconds) {
        sinceCheck_ = 0.0F;
        stale = pointedAt() != destination ||
                glm::length(flat(destination->transform().position() - way_.back())) > kOffWay || offWay(view.centre);
    }
    if (stale) {
        sinceCheck_ = 0.0F;
        findWay(roads, view.centre);
    }
    passBy(view.centre);
    const float metresToPixels = sidePixels() / Range;
    placeGround(roads, view, metresToPixels, *sketch);
    drawWay(view, view.centre, *sketch);
    drawCars(view, *sketch);
    drawDestination(view, *sketch);
    drawPlayer(*sketch);
}

float Minimap::distanceToWay(Vec3 p) const {
    float best = distanceToSegment(p, start_, way_.empty() ? start_ : way_.front());
    for (std::size_t i = 0; i + 1 < way_.size(); ++i) best = std::min(best, distanceToSegment(p, way_[i], way_[i + 1]));
    return best;
}

bool Minimap::offWay(Vec3 player) const { return distanceToWay(player) > kOffWay; }

void Minimap::passBy(Vec3 player) {
    // A turn is behind the player once the leg after it is nearer than the turn itself.
    while (way_.size() > 1 &&
           distanceToSegment(player, way_[0], way_[1]) + 0.5F < glm::length(flat(player - way_[0]))) {
        start_ = way_.front();
        way_.erase(way_.begin());
    }
}

SceneObject* Minimap::pointedAt() const {
    for (const Handle<Arrow_>& a : Arrows) {
        if (const Arrow_* arrow = a.get(); arrow != nullptr && arrow->activeAndAlive()) return arrow->Checkpoint.get();
    }
    return nullptr;
}

void Minimap::findWay(const RoadNetwork* roads, Vec3 from) {
    SceneObject* destination = pointedAt();
    destination_ = destination != nullptr ? destination->handle() : Handle<SceneObject>();
    way_.clear();
    start_ = from;
    if (destination == nullptr) return;
    const Vec3 to = destination->transform().position();
    // Straight there when that is no farther than reaching the roads at both
    // ends (a kiosk across the car park), or when no road joins the two.
    if (roads != nullptr && FollowRoads) {
        const float direct = glm::length(flat(to - from));
        const RoadNetwork::Nearest a = roads->nearest(from);
        const RoadNetwork::Nearest b = roads->nearest(to);
        if (a.distance >= 0.0F && b.distance >= 0.0F && direct > a.distance + b.distance) way_ = roads->route(from, to);
    }
    if (way_.empty()) way_.push_back(to);
}

void Minimap::placeGround(const RoadNetwork* roads, const View& view, float metresToPixels, Sketch& out) {
    const float cell = view.range / kCellsAcross;
    const auto cellX = static_cast<long>(std::floor(view.centre.x / cell));
    const auto cellZ = static_cast<long>(std::floor(view.centre.z / cell));
    const std::size_t segments = roads != nullptr ? roads->Segments.size() : 0;
    Ground& g = ground_;
    if (g.strokes == nullptr || cellX != g.cellX || cellZ != g.cellZ || view.range != g.range ||
        metresToPixels != g.metresToPixels || segments != g.segments) {
        g.cellX = cellX;
        g.cellZ = cellZ;
        g.range = view.range;
        g.metresToPixels = metresToPixels;
        g.segments = segments;
        g.centre = Vec3((static_cast<float>(cellX) + 0.5F) * cell, 0.0F, (static_cast<float>(cellZ) + 0.5F) * cell);
        // Wide enough that the map's corners stay on it, turned any way, from anywhere in the cell.
        g.side = 2.0F * kHalfDiagonal * (view.range + cell);
        std::vector<Sketch::Stroke> strokes;
        const float reach = g.side * kHalfDiagonal;
        drawRunways(reach, metresToPixels, strokes);
        if (roads != nullptr) drawRoads(*roads, reach, metresToPixels, strokes);
        g.strokes = std::make_shared<const std::vector<Sketch::Stroke>>(std::move(strokes));
    }
    // The picture is north up, east right; the map turns the player's heading up.
    out.backdrop.strokes = g.strokes;
    out.backdrop.centre = view.map(g.centre);
    out.backdrop.side = g.side / view.range;
    out.backdrop.turn = std::atan2(view.ahead.x, view.right.x);
}

void Minimap::drawRoads(const RoadNetwork& roads, float reach, float metresToPixels,
                        std::vector<Sketch::Stroke>& out) const {
    const Ground& g = ground_;
    for (std::size_t i = 0; i < roads.Segments.size(); ++i) {
        const RoadSegment& s = roads.Segments[i];
        // The cheaper test first: most of the town is off the picture.
        if (distanceToSegment(g.centre, s.From, s.To) > reach + s.Width || !roads.usable(i)) continue;
        Sketch::Stroke line;
        line.points = {g.at(s.From), g.at(s.To)};
        line.color = kRoad;
        line.width = std::max(kMinRoadWidth, s.Width * metresToPixels);
        out.push_back(std::move(line));
    }
}

void Minimap::drawRunways(float reach, float metresToPixels, std::vector<Sketch::Stroke>& out) const {
    const Ground& g = ground_;
    for (const MapRunway& r : Runways) {
        const float length = glm::length(flat(r.To - r.From));
        if (length < 1e-3F || distanceToSegment(g.centre, r.From, r.To) > reach + r.Width) continue;
        // A line as wide as the strip (the map cuts lines at its edge); wider
        // than any road, so that it reads as a runway at any range.
        const float width = std::max(r.Width * metresToPixels, kMinRunwayWidth);
        // The line's square ends add half its width at each end: the strip's own half width off each.
        const Vec3 in = flat(r.To - r.From) * (std::min(0.5F * r.Width, 0.5F * length) / length);
        Sketch::Stroke strip;
        strip.points = {g.at(r.From + in), g.at(r.To - in)};
        strip.color = kRunwayColour;
        strip.width = width;
        out.push_back(std::move(strip));
        Sketch::Stroke line;
        line.points = {g.at(r.From + in), g.at(r.To - in)};
        line.color = kRunwayLine;
        line.width = 1.5F;
        out.push_back(std::move(line));
    }
}

void Minimap::drawWay(const View& view, Vec3 from, Sketch& out) const {
    if (way_.empty()) return;
    Sketch::Stroke line;
    line.points.push_back(view.map(from));
    for (const Vec3 p : way_) line.points.push_back(view.map(p));
    line.color = kWayColour;
    line.width = kWayWidth;
    out.strokes.push_back(std::move(line));
}

void Minimap::drawDestination(const View& view, Sketch& out) const {
    const SceneObject* destination = destination_.get();
    if (destination == nullptr || !destination->live()) return;
    Vec2 at = view.map(destination->transform().position());
    // Off the map: on the edge, in its direction from the player.
    const Vec2 d = at - Vec2(0.5F);
    const float far = std::max(std::fabs(d.x), std::fabs(d.y));
    if (far > 0.5F - kEdge) at = Vec2(0.5F) + d * ((0.5F - kEdge) / far);
    out.strokes.push_back(shape(diamond(at, 0.062F), kInk));
    out.strokes.push_back(shape(diamond(at, 0.045F), kDestination));
}

void Minimap::drawCars(const View& view, Sketch& out) const {
    const Traffic* traffic = Cars.get();
    if (traffic == nullptr) return;
    for (const Traffic::Car& car : traffic->cars()) {
        const Vec2 at = view.map(car.position);
        if (std::fabs(at.x - 0.5F) > 0.5F - kCarLength || std::fabs(at.y - 0.5F) > 0.5F - kCarLength) continue;
        Vec2 along = view.map(car.position + flat(car.heading)) - view.map(car.position);
        along = glm::length(along) > 1e-6F ? glm::normalize(along) : Vec2(0.0F, 1.0F);
        const Vec2 across(along.y, -along.x);
        auto box = [&](float rim, Color color) {
            const Vec2 l = along * (kCarLength * 0.5F + rim);
            const Vec2 w = across * (kCarWidth * 0.5F + rim);
            out.strokes.push_back(shape({at + l + w, at - l + w, at - l - w, at + l - w}, color));
        };
        box(kCarRim, kInk);
        box(0.0F, kCarColour);
    }
}

void Minimap::drawPlayer(Sketch& out) {
    out.strokes.push_back(shape({{0.5F, 0.575F}, {0.557F, 0.455F}, {0.5F, 0.48F}, {0.443F, 0.455F}}, kInk));
    out.strokes.push_back(shape({{0.5F, 0.56F}, {0.545F, 0.465F}, {0.5F, 0.487F}, {0.455F, 0.465F}}, kPlayer));
}

}  // namespace wh
