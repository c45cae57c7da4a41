/*
 * Drives a set of cars along lanes worked out from the road centre lines. Creation joins the
 * segments' ends into nodes, the first update after a short delay places the cars, and the physics
 * steps then move them. A car uses up its list of path points; once that is empty it waits, if a
 * stop line is there, until it can reserve the junction, and then plans the turn and the next
 * stretch. Cars, nodes and segments refer to one another by index, so their order must not change
 * while cars exist.
 */
#include "game/levels/Traffic.h"

#include <algorithm>
#include <cmath>

#include "game/mission/GameManger_.h"
#include "platform/runtime.h"
#include "platform/scenes.h"

namespace wh {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr float kStopBack = 3.0F;       // the stop line stands this far before a junction's box
constexpr float kSpawnSpacing = 30.0F;  // between cars, when they first appear
constexpr float kSpawnClear = 40.0F;    // from the player's vehicle

Vec3 flat(Vec3 v) { return {v.x, 0.0F, v.z}; }

// A vector with almost no horizontal part yields +z, so callers get a unit vector and no division
// by zero.
Vec3 flatUnit(Vec3 v) {
    v = flat(v);
    const float len = glm::length(v);
    return len > 1e-4F ? v / len : Vec3(0.0F, 0.0F, 1.0F);
}

// Travelling along +z, (0, 0, 1), gives (1, 0, 0): right is +x.
Vec3 rightOf(Vec3 dir) { return flatUnit(Vec3(dir.z, 0.0F, -dir.x)); }

bool atLevelOf(const SceneObject& player, Vec3 p) {
    return std::abs(player.transform().position().y - p.y) < Traffic::kSameLevel;
}

// The rotation that turns the model's forward (+z) to dir, nose up or down with the road.
Quat facing(Vec3 dir) {
    const float len = glm::length(dir);
    if (len < 1e-4F) return identityRotation();
    dir /= len;
    const float yaw = std::atan2(dir.x, dir.z);
    // Rounding can leave y a hair above 1, where asin has no answer, hence the clamp. The sign is
    // negative because a positive turn about x tips +z downwards.
    const float pitch = -std::asin(std::clamp(dir.y, -1.0F, 1.0F));
    return glm::angleAxis(yaw, Vec3(0.0F, 1.0F, 0.0F)) * glm::angleAxis(pitch, Vec3(1.0F, 0.0F, 0.0F));
}

}  // namespace

void Traffic::created() {
    startAt_ = runtime().time().time() + kStartAfter;
    buildNodes();
}

void Traffic::buildNodes() {
    nodes_.clear();
    const RoadNetwork* roads = Roads.get();
    if (roads == nullptr) return;
    const auto& segs = roads->Segments;
    from_.assign(segs.size(), kNone);
    to_.assign(segs.size(), kNone);
    auto nodeOf = [&](Vec3 p) {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (glm::length(nodes_[i].at - p) < RoadNetwork::kJoinDistance) return i;
        }
        // The first end point found fixes the node's position; later ones are compared with it and
        // do not shift it. The holder starts at -1, meaning free.
        nodes_.push_back(Node{p, {}, false, 0.0F, -1});
        return nodes_.size() - 1;
    };
    // Segments left out keep kNone at both ends and enter no node's list, so plan() can't choose
    // them.
    for (std::size_t i = 0; i < segs.size(); ++i) {
        if (!roads->usable(i)) continue;
        from_[i] = nodeOf(segs[i].From);
        to_[i] = nodeOf(segs[i].To);
        // The widest road sets the radius: 12 m wide gives 0.5 * 12 + 1.5 = 7.5 m.
        for (std::size_t n : {from_[i], to_[i]}) {
            nodes_[n].segments.push_back(i);
            nodes_[n].radius = std::max(nodes_[n].radius, 0.5F * segs[i].Width + 1.5F);
        }
    }
    // One segment is a dead end and two are a mere bend; neither gets a stop line or a
    // reservation.
    for (Node& n : nodes_) n.junction = n.segments.size() >= 3;
}

std::size_t Traffic::endNode(std::size_t segment, bool forward) const {
    return forward ? to_[segment] : from_[segment];
}

// Distance along is horizontal and counts from the end where travel begins, clamped to the
// segment, while height follows the slope. Swapping the ends for the way back also swaps the
// right-hand side, so a 12 m road has its two lanes 3 m either side of the centre line. Roads must
// be set.
Vec3 Traffic::lanePoint(std::size_t segment, bool forward, float along) const {
    const RoadSegment& s = Roads->Segments[segment];
    const Vec3 start = forward ? s.From : s.To;
    const Vec3 end = forward ? s.To : s.From;
    const float length = glm::length(flat(end - start));
    const float t = length > 0.0F ? std::clamp(along / length, 0.0F, 1.0F) : 0.0F;
    return start + (end - start) * t + rightOf(end - start) * (0.25F * s.Width);
}

bool Traffic::inJunction(Vec3 p) const {
    for (const Node& n : nodes_) {
        if (n.junction && glm::length(flat(p - n.at)) < n.radius + kStopBack) return true;
    }
    return false;
}

void Traffic::update() {
    // The latch is set before spawning, so a spawn that places nothing is not tried again.
    if (started_ || runtime().time().time() < startAt_) return;
    started_ = true;
    spawnCars();
}

void Traffic::spawnCars() {
    const RoadNetwork* roads = Roads.get();
    if (roads == nullptr || Cars.empty()) return;
    const SceneObject* player = this->player();
    std::vector<std::size_t> main;
    for (std::size_t i = 0; i < roads->Segments.size(); ++i) {
        const RoadSegment& s = roads->Segments[i];
        if (s.Main && roads->usable(i) && glm::length(flat(s.To - s.From)) > 40.0F) main.push_back(i);
    }
    // A fair spread: every few main segments round the town, both ways.
    Random& random = runtime().random();
    // Shuffles from the back; the index stays in bounds only because range leaves out its upper
    // limit.
    for (std::size_t i = main.size(); i > 1; --i) {
        std::swap(main[i - 1], main[static_cast<std::size_t>(random.range(0, static_cast<int>(i)))]);
    }
    // Each chosen segment gets at most one car, so Count is a ceiling. A negative Count must
    // become 0 before the cast, or it would turn into a huge unsigned number.
    for (std::size_t k = 0; k < main.size() && cars_.size() < static_cast<std::size_t>(std::max(Count, 0)); ++k) {
        const std::size_t seg = main[k];
        const bool forward = k % 2 == 0;
        const float length = glm::length(flat(roads->Segments[seg].To - roads->Segments[seg].From));
        const Vec3 at = lanePoint(seg, forward, 0.5F * length);
        bool clear = player == nullptr || glm::length(flat(at - player->transform().position())) > kSpawnClear;
        for (const Car& c : cars_) clear = clear && glm::length(at - c.position) > kSpawnSpacing;
        if (!clear) continue;
        const Vec3 ahead = lanePoint(seg, forward, length);
        SceneObject* o = spawnLook(at, facing(ahead - at), player);
        if (o == nullptr) return;
        Car c;
        c.object = o->handle();
        c.position = at;
        c.heading = flatUnit(ahead - at);
        c.segment = seg;
        c.forward = forward;
        const std::size_t end = endNode(seg, forward);
        c.end = end;
        c.stopAtEnd = nodes_[end].junction;
        // On a 60 m segment ending at a junction of radius 7.5 the car starts at 30 m and its stop
        // line is at 60 - 7.5 - 3 = 49.5 m.
        c.path.push_back(c.stopAtEnd ? lanePoint(seg, forward, length - nodes_[end].radius - kStopBack) : ahead);
        cars_.push_back(std::move(c));
    }
}

// Expects the old path to be used up: the new points are appended, and the curve starts at the
// car's present position.
void Traffic::plan(Car& car) {
    const RoadNetwork& roads = *Roads;
    const std::size_t at = car.end;
    // Main roads first; a dead end turns the car round.
    std::vector<std::size_t> next;
    for (bool mainOnly : {true, false}) {
        for (std::size_t s : nodes_[at].segments) {
            if (s != car.segment && (!mainOnly || roads.Segments[s].Main)) next.push_back(s);
        }
        if (!next.empty()) break;
    }
    const std::size_t seg =
        next.empty() ? car.segment
                     : next[static_cast<std::size_t>(runtime().random().range(0, static_cast<int>(next.size())))];
    const bool forward = next.empty() ? !car.forward : from_[seg] == at;
    const std::size_t end = endNode(seg, forward);
    const float length = glm::length(flat(roads.Segments[seg].To - roads.Segments[seg].From));
    const float in = nodes_[at].junction ? nodes_[at].radius : 0.0F;
    const bool stop = nodes_[end].junction;
    const float out = stop ? nodes_[end].radius + kStopBack : 0.0F;
    // Limiting both points to the middle keeps leave from falling before enter on short roads.
    // With 16 m between junctions of radius 7.5, enter is at 7.5 m and leave at 8 m instead of 5.5
    // m.
    const Vec3 enter = lanePoint(seg, forward, std::min(in, 0.5F * length));
    const Vec3 leave = lanePoint(seg, forward, std::max(length - out, 0.5F * length));

    // The turn: a curve from here into the new lane, bending at the lanes' crossing.
    const Vec3 from = car.position;
    const Vec3 dirIn = car.heading;
    const Vec3 dirOut = flatUnit(leave - enter);
    // A change of direction under about 18 degrees needs no curve.
    if (glm::dot(dirIn, dirOut) < 0.95F) {
        Vec3 bend = nodes_[at].at;
        // This cross product is the sine of the angle between the lanes. Near zero they are almost
        // parallel, as when turning back, and their crossing is useless, so the bend stays at the
        // node.
        const float den = dirIn.x * dirOut.z - dirIn.z * dirOut.x;
        if (std::abs(den) > 0.2F) {
            const Vec3 d = enter - from;
            // Heading +z towards an enter point 5 m right and 8 m ahead, with the new lane along
            // +x: den is -1, the numerator -8, so the crossing lies 8 m straight ahead.
            const float t = (d.x * dirOut.z - d.z * dirOut.x) / den;
            const Vec3 crossing = from + dirIn * t;
            if (t > 0.0F && glm::length(flat(crossing - nodes_[at].at)) < 2.0F * nodes_[at].radius) bend = crossing;
        }
        bend.y = 0.5F * (from.y + enter.y);
        // Points on a quadratic curve; halfway they weigh a quarter here, half the bend and a
        // quarter enter.
        for (float t : {0.25F, 0.5F, 0.75F}) {
            const float u = 1.0F - t;
            car.path.push_back(u * u * from + 2.0F * u * t * bend + t * t * enter);
        }
    }
    // Other methods read progress from the path's size: more than two points means still in the
    // curve, one or none means enter is behind the car.
    car.path.push_back(enter);
    car.path.push_back(leave);
    car.segment = seg;
    car.forward = forward;
    car.end = end;
    car.stopAtEnd = stop;
}

bool Traffic::clearToGo(const Node& node, const SceneObject* player) const {
    if (node.holder >= 0) return false;
    return player == nullptr || !atLevelOf(*player, node.at) ||
           glm::length(flat(player->transform().position() - node.at)) > node.radius + 4.0F;
}

float Traffic::allowedSpeed(const Car& car, std::size_t carIndex, const SceneObject* player) const {
    float want = Speed;
    if (car.path.size() > 2) want = std::min(want, kTurnSpeed);  // in the turn
    // The default cruising speed of 9 starts to drop 13.5 m before the line, since sqrt(6 * 13.5)
    // = 9. The floor of 1 m/s keeps the car from halting short of it.
    if (car.stopAtEnd && !car.path.empty()) {
        // Brake to stand at the stop line.
        float left = glm::length(flat(car.path.front() - car.position));
        for (std::size_t i = 1; i < car.path.size(); ++i) left += glm::length(flat(car.path[i] - car.path[i - 1]));
        // Braking at half the car's best, creeping the last metre up to the line.
        want = std::min(want, std::max(1.0F, std::sqrt(kBrake * left)));
    }
    const Vec3 side = rightOf(car.heading);
    auto keepBehind = [&](Vec3 other) {
        const Vec3 rel = flat(other - car.position);
        // Farther off on either axis than the watch reaches, by a wide margin
        // over rounding: the dot products below would say no anyway.
        if (std::abs(rel.x) > kLook + kLaneHalf || std::abs(rel.z) > kLook + kLaneHalf) return;
        const float ahead = glm::dot(rel, car.heading);
        if (ahead <= 0.0F || ahead > kLook || std::abs(glm::dot(rel, side)) > kLaneHalf) return;
        // Gap is measured between centres: with 17 m ahead the limit is (17 - 7) * 0.8 = 8 m/s,
        // and at 7 m or less it is zero.
        want = std::min(want, std::max(0.0F, (ahead - Gap) * 0.8F));
    };
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        if (i != carIndex && cars_[i].object) keepBehind(cars_[i].position);
    }
    if (player != nullptr && atLevelOf(*player, car.position)) keepBehind(player->transform().position());
    return want;
}

void Traffic::physicsStep() {
    if (!started_ || Roads.get() == nullptr) return;
    const float dt = runtime().time().stepSeconds();
    const SceneObject* player = this->player();
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        Car& car = cars_[i];
        SceneObject* o = car.object.get();
        if (o == nullptr) continue;
        // Waiting at a stop line: a moment's stand, then across when the junction is free.
        if (car.path.empty()) {
            Node& node = nodes_[car.end];
            if (car.stopAtEnd) {
                car.speed = 0.0F;
                // Waiting time goes on adding up while the junction is taken, so the car leaves as
                // soon as it is free.
                car.waited += dt;
                if (car.waited < StopSeconds || !clearToGo(node, player)) continue;
                node.holder = static_cast<int>(i);
                // Must be noted before plan(), which moves car.end on to the next node.
                car.holding = static_cast<int>(car.end);
            }
            car.waited = 0.0F;
            plan(car);
        }
        if (car.holding >= 0) {
            const Node& held = nodes_[static_cast<std::size_t>(car.holding)];
            // Distance alone would not do, as a car is also far from the centre while still
            // entering; the path's size shows that the turn is done.
            if (car.path.size() <= 1 && glm::length(flat(car.position - held.at)) > held.radius + kStopBack + 0.5F) {
                nodes_[static_cast<std::size_t>(car.holding)].holder = -1;
                car.holding = -1;
            }
        }
        const float want = allowedSpeed(car, i, player);
        car.speed =
            want < car.speed ? std::max(want, car.speed - kBrake * dt) : std::min(want, car.speed + kAccel * dt);
        if (want < 0.05F && car.speed < 0.5F) car.speed = 0.0F;
        float step = car.speed * dt;
        // Movement left over after reaching a point carries on to the next: with 0.5 m to go and a
        // point 0.2 m off, 0.3 m remains. Whatever is left when the path ends is dropped.
        while (step > 0.0F && !car.path.empty()) {
            const Vec3 to = car.path.front();
            const Vec3 d = to - car.position;
            const float len = glm::length(d);
            if (len <= step) {
                car.position = to;
                step -= len;
                car.path.erase(car.path.begin());
                continue;
            }
            car.position += d * (step / len);
            car.heading = flatUnit(d);
            step = 0.0F;
        }
        const Vec3 look = car.path.empty() ? car.heading : car.path.front() - car.position;
        o->transform().setPosition(car.position);
        // Very close to the next point the direction to it is unreliable, so the last heading is
        // used.
        o->transform().setRotation(facing(glm::length(look) > 0.2F ? look : car.heading));
        if (player != nullptr) checkBump(car, *player);
    }
}

SceneObject* Traffic::player() {
    const double now = runtime().time().time();
    SceneObject* p = player_.get();
    // With no player found, the search repeats at every call rather than every half second.
    if (p == nullptr || !p->live() || now - playerLookedUp_ > kLookUpPlayerEvery) {
        p = runtime().scenes().firstTagged("Player");
        player_ = p != nullptr ? p->handle() : Handle<SceneObject>();
        playerLookedUp_ = now;
    }
    return p;
}

void Traffic::checkBump(const Car& car, const SceneObject& player) {
    // The two bodies touch when the vehicle's centre is within a car's
    // length and width of this car's centre, seen along this car's heading.
    const Vec3 rel = flat(player.transform().position() - car.position);
    const bool touching = atLevelOf(player, car.position) && std::abs(glm::dot(rel, car.heading)) < 4.4F &&
                          std::abs(glm::dot(rel, rightOf(car.heading))) < 2.0F;
    const double now = runtime().time().time();
    // The time of the last bump is shared by all cars, so hitting two in quick succession counts
    // once.
    if (!touching || now - lastBump_ < kBumpEvery) return;
    lastBump_ = now;
    if (GameManger_* manager = GameManger_::instance.get()) manager->HittingSad();
}

}  // namespace wh
