#pragma once
// The map in the corner of the driving and flying screens: the roads and
// runways round the player, turned so that the player's heading points up,
// the way along the roads to the current destination (the object the
// navigation arrow points at; a straight line where that is shorter than
// going by road, and always in the air) and that destination, held at the
// map's edge while it is farther than the map reaches, and the traffic's cars
// on it. Drawn into the Sketch of its own object: the roads and runways as its
// backdrop, a picture made again only when the player crosses into another
// cell of the map's grid, the rest as strokes each frame.

#include <memory>
#include <vector>

#include "game/common/RefCheck.h"
#include "game/levels/RoadNetwork.h"
#include "game/levels/Traffic.h"
#include "game/mission/hud/Arrow_.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace wh {

// A strip an aircraft takes off from and lands on, centre line From to To.
struct MapRunway {
    Vec3 From{0.0F};
    Vec3 To{0.0F};
    float Width = 30.0F;  // metres

    template <class V>
    void fields(V& v) {
        v("From", From);
        v("To", To);
        v("Width", Width);
    }
};

class Minimap : public Component {
public:
    static constexpr const char* kTypeName = "Minimap";
    static constexpr float kRouteSeconds = 0.5F;  // how often the way is checked
    static constexpr float kOffWay = 20.0F;       // metres from the way that make it worked out again
    static constexpr Color kWayColour{0.2F, 0.85F, 1.0F, 1.0F};
    static constexpr Color kCarColour{0.95F, 0.35F, 0.3F, 1.0F};
    static constexpr Color kRunwayColour{0.42F, 0.46F, 0.55F, 1.0F};

    Handle<RoadNetwork> Roads;  // optional: with none the way is a straight line
    bool FollowRoads = true;    // false: the roads are drawn, the way still goes straight (in the air)
    std::vector<MapRunway> Runways;
    std::vector<Handle<Arrow_>> Arrows;  // the destination is what the live one points at
    Handle<Traffic> Cars;                // optional: its cars are marked
    float Range = 260.0F;                // metres across the map

    template <class V>
    void fields(V& v) {
        v("Roads", Roads);
        v("FollowRoads", FollowRoads);
        v("Runways", Runways);
        v("Arrows", Arrows);
        v("Cars", Cars);
        v("Range", Range);
    }

    void afterUpdate() override;

    // The way last worked out, from the player to the destination (world space).
    const std::vector<Vec3>& way() const { return way_; }

private:
    struct View {
        Vec3 centre;
        Vec3 ahead;
        Vec3 right;
        float range;
        Vec2 map(Vec3 world) const;  // 0..1 across the map, the centre at 0.5
    };
    SceneObject* pointedAt() const;
    void findWay(const RoadNetwork* roads, Vec3 from);
    float distanceToWay(Vec3 p) const;
    bool offWay(Vec3 player) const;
    void passBy(Vec3 player);
    // The roads' and runways' picture round the player's cell, turned and placed for this frame.
    void placeGround(const RoadNetwork* roads, const View& view, float metresToPixels, Sketch& out);
    void drawRoads(const RoadNetwork& roads, float reach, float metresToPixels, std::vector<Sketch::Stroke>& out) const;
    void drawRunways(float reach, float metresToPixels, std::vector<Sketch::Stroke>& out) const;
    void drawWay(const View& view, Vec3 from, Sketch& out) const;
    void drawDestination(const View& view, Sketch& out) const;
    void drawCars(const View& view, Sketch& out) const;
    static void drawPlayer(Sketch& out);
    float sidePixels() const;

    Handle<VehicleController> driven_;
    Handle<SceneObject> destination_;
    std::vector<Vec3> way_;
    Vec3 start_{0.0F};  // where the way's first leg starts: the player's place when it was found, then each turn passed
    float sinceCheck_ = 0.0F;
    RefCheck refs_;
    // The ground's picture and what it was made for.
    struct Ground {
        std::shared_ptr<const std::vector<Sketch::Stroke>> strokes;
        Vec3 centre{0.0F};  // of the cell, world space
        float side = 0.0F;  // metres
        long cellX = 0;
        long cellZ = 0;
        float range = 0.0F;
        float metresToPixels = 0.0F;
        std::size_t segments = 0;
        // A world point in the picture's square: north up, east right.
        Vec2 at(Vec3 p) const { return {0.5F + (p.x - centre.x) / side, 0.5F + (p.z - centre.z) / side}; }
    };
    Ground ground_;
};

}  // namespace wh
