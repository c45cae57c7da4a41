// Traffic plays no part in a mission: a traffic car driving through any kind
// of zone of a running mission (checkpoints, the goal, coin and gem boxes,
// free-roaming coins, parking bays, fires, return zones, flying rings, the
// landing zone, door prompts) completes, fills, takes or opens nothing.
// Each zone is carried along with a real traffic car for a few seconds, on
// the real content, and everything the player could see or keep is compared
// before and after.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "game/levels/Traffic.h"
#include "game/levels/TrafficBody.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

constexpr float kFrame = 1.0F / 60.0F;

// Counts the physics steps a traffic car stays in the zone it sits on, so the
// test knows the car really went through.
class TrafficSeen : public Component {
public:
    static constexpr const char* kTypeName = "TrafficSeen";
    template <class V>
    void fields(V&) {}
    void triggerStay(Collider& other) override {
        if (isTrafficBody(other.object())) ++stays;
    }
    int stays = 0;
};

struct ZoneCase {
    const char* name;
    const char* scene;
    int mode;
    int mission;
    const char* zone;  // the object that holds the zone's trigger
};

std::string caseName(const ::testing::TestParamInfo<ZoneCase>& tc) { return tc.param.name; }

class TrafficAndZonesTest : public ::testing::TestWithParam<ZoneCase> {
protected:
    void SetUp() override {
        Registry::global().add<TrafficSeen>();
        ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
        t.frame(kFrame);
    }

    // What the player could see or keep: the store's balances and progress,
    // which objects are live and every bar's fill, shown or not.
    std::string state() {
        std::ostringstream out;
        for (const char* key : {"coins", "gems", "Level", "LevelFlying"})
            out << key << '=' << t.store().getInt(key, -1) << ' ';
        forEachObject(t.scenes(), [&](SceneObject& o) {
            const std::string path = o.path();
            if (path.rfind("/Missions", 0) != 0 && path.rfind("/Canvas", 0) != 0 && path.rfind("/OnFoot", 0) != 0 &&
                path.rfind("/Vehicles", 0) != 0) {
                return;
            }
            if (path.find("/Speedometer") != std::string::npos) return;  // the player's own car settling
            if (path.rfind("/Canvas/HUD/Objective", 0) == 0) return;     // folds by itself after a few seconds
            if (o.live()) out << path << '\n';
            if (const Image* image = o.find<Image>(); image != nullptr) {
                out << path << " fill " << image->fillAmount() << '\n';
            }
        });
        return out.str();
    }

    TestEngine t{withRealContent()};
};

TEST_P(TrafficAndZonesTest, ATrafficCarThroughTheZoneChangesNothing) {
    const ZoneCase& c = GetParam();
    t.store().setInt("Mode", c.mode);
    t.store().setInt("selectedPlayer", 0);
    t.store().setInt("Level", 21);
    t.store().setInt("LevelFlying", 10);
    Qor_SecretData::Instance().CurrentMission = c.mission;
    ASSERT_TRUE(t.loadScene(c.scene));
    t.runFor(1.0, kFrame);  // the traffic is on its way

    SceneObject* zone = t.scenes().findByPath(c.zone);
    ASSERT_NE(zone, nullptr) << c.zone;
    // A zone that the mission opens later (a return zone, a door prompt) is
    // opened here: traffic must leave it alone once it is there.
    for (SceneObject* o = zone; o != nullptr; o = o->parent()) o->setActive(true);
    auto& seen = zone->addComponent<TrafficSeen>();
    SceneObject* traffic = t.scenes().findByPath("/Town/Traffic");
    ASSERT_NE(traffic, nullptr);
    const std::vector<Traffic::Car>& cars = traffic->find<Traffic>()->cars();
    ASSERT_FALSE(cars.empty());
    const Handle<SceneObject> car = cars.front().object;
    ASSERT_TRUE(car);
    t.frame(kFrame);
    const std::string before = state();

    // Longer than any bar takes to fill (a water target's five seconds).
    for (int i = 0; i < 400; ++i) {
        zone->transform().setPosition(car->transform().position());
        t.frame(kFrame);
    }
    EXPECT_GT(seen.stays, 60) << "the car never stayed in " << c.zone;
    EXPECT_EQ(state(), before) << c.zone;
    EXPECT_EQ(t.eventCount("Level complete"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfZone, TrafficAndZonesTest,
    ::testing::Values(ZoneCase{"Checkpoint", "GamePlay", 1, 0, "/Missions/Mission0/CheckPoint 1"},
                      ZoneCase{"Goal", "GamePlay", 1, 0, "/Missions/Mission0/Goal"},
                      ZoneCase{"CoinBox", "GamePlay", 1, 1, "/Missions/Mission1/Coin Collectable 1"},
                      ZoneCase{"GemBox", "GamePlay", 1, 1, "/Missions/Mission1/Gems Box 1"},
                      ZoneCase{"ParkingBay", "GamePlay", 1, 3, "/Missions/Mission3/ParkingBay"},
                      ZoneCase{"ReturnZone", "GamePlay", 1, 3, "/Missions/Mission3/ReturnZone"},
                      ZoneCase{"FireThatSwaps", "GamePlay", 1, 4, "/Missions/Mission4/Fire"},
                      ZoneCase{"FireArea", "GamePlay", 1, 4, "/Missions/Mission4/FireArea"},
                      ZoneCase{"FireThatHandsBack", "GamePlay", 1, 5, "/Missions/Mission5/Fire"},
                      ZoneCase{"FreeRoamCoin", "GamePlay", 2, 20, "/Missions/FreeRoam/Coins/Coin01"},
                      ZoneCase{"FlyingRing", "FlyingMode", 3, 0, "/Missions/Flight0/Ring1"},
                      ZoneCase{"LandingZone", "FlyingMode", 3, 0, "/Missions/Flight0/LandingZone"},
                      ZoneCase{"FlyingDoorPrompt", "FlyingMode", 3, 0, "/Missions/Flight0/DoorPrompt"}),
    caseName);

}  // namespace
}  // namespace wh::test
