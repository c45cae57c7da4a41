// Ghosts on the real town: a completed timed mission leaves its ghost, the
// next attempt plays it, and the ghost drives the whole course through the
// checkpoints to the goal without paying, opening or completing anything; a
// ghost of a vehicle the scene does not have is refused and the mission goes on.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/sdk/GhostFolder.h"
#include "engine/store/Store.h"
#include "game/mission/Qor_GameHandler.h"
#include "platform/ghosts.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = ScenarioRunner::kFrame;

// Career mission 3 is timed (1:22): the autopilot drives it from the houses to the car park.
constexpr const char* kStartMission3 = R"(
set-int Mode 1
set-int selectedPlayer 0
set Qor_SecretData.CurrentMission 2
load GamePlay
wait 0.5
)";
constexpr const char* kDriveMission3 = R"(
autopilot "/Missions/Mission2/CheckPoint 1" "/Missions/Mission2/CheckPoint 2" /Missions/Mission2/Goal
call Autopilot setArriveDistance 4
until-active /Canvas/MissionComplete 160
autopilot off
)";

class GhostRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
        t.frame(kFrame);
    }
    void play(const std::string& script) {
        std::ostringstream out;
        ScenarioRunner runner(t.engine(), t.ads(), out);
        ASSERT_EQ(runner.run(parseScenario(script)), 0) << out.str();
    }
    fs::path ghostFile() const { return t.saveDir() / "ghosts" / "career-3.ghost"; }
    GhostModel& ghost() {
        auto* g = t.scenes().findComponent<GhostModel>();
        EXPECT_NE(g, nullptr);
        return *g;
    }

    TestEngine t{withRealContent()};
};

TEST_F(GhostRunTest, TheGhostDrivesTheCourseAndTouchesNothing) {
    play(std::string(kStartMission3) + kDriveMission3);
    ASSERT_TRUE(fs::exists(ghostFile())) << "the completed run left no ghost";
    const std::string kept = readFile(ghostFile());
    const auto best = GhostFolder(t.saveDir() / "ghosts", t.contentDir()).load("career-3");
    ASSERT_TRUE(best);

    // The next attempt: the player stands at the start while the ghost drives it all.
    play(kStartMission3);
    const auto store = t.store().entries();
    const int completions = t.eventCount("Level complete");
    const Vec3 start = ghost().pose.position;
    float farthest = 0.0F;
    bool drawn = false;
    const int frames = static_cast<int>(static_cast<float>(best->poses.size()) * 0.02F / kFrame) + 120;
    for (int i = 0; i < frames; ++i) {
        t.frame(kFrame);
        drawn = drawn || !ghost().source.empty();
        farthest = std::max(farthest, glm::length(ghost().pose.position - start));
    }
    EXPECT_TRUE(drawn);
    EXPECT_NEAR(glm::length(ghost().pose.position - best->poses.back().position), 0.0F, 0.01F)
        << "the ghost did not reach the end of its run";
    EXPECT_GT(farthest, 100.0F);
    EXPECT_TRUE(ghost().source.empty()) << "the ghost stays drawn after its run is over";

    EXPECT_EQ(t.store().entries(), store) << "the ghost's run changed the store";
    EXPECT_EQ(t.eventCount("Level complete"), completions);
    ASSERT_NE(Qor_GameHandler::instance.get(), nullptr);
    EXPECT_EQ(Qor_GameHandler::instance->outcome(), Qor_GameHandler::Outcome::Playing)
        << "the ghost reached the goal for the player";
    play(R"(expect-active "/Missions/Mission2/CheckPoint 1" true)");
    EXPECT_EQ(readFile(ghostFile()), kept) << "an attempt that did not finish replaced the ghost";
}

TEST_F(GhostRunTest, OnlyAFasterCompletedRunReplacesTheGhost) {
    play(std::string(kStartMission3) + kDriveMission3);
    const auto first = GhostFolder(t.saveDir() / "ghosts", t.contentDir()).load("career-3");
    ASSERT_TRUE(first);
    // The same drive, three seconds late: slower, so the ghost stays.
    play(std::string(kStartMission3) + "wait 3\n" + kDriveMission3);
    auto kept = GhostFolder(t.saveDir() / "ghosts", t.contentDir()).load("career-3");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->poses.size(), first->poses.size());
    // A faster one replaces it: the kept ghost is made slower by hand first.
    GhostRun slow = *first;
    slow.poses.insert(slow.poses.begin(), 400, first->poses.front());
    fs::remove(ghostFile());
    ASSERT_TRUE(GhostFolder(t.saveDir() / "ghosts", t.contentDir()).keepIfFaster("career-3", slow));
    play(std::string(kStartMission3) + kDriveMission3);
    kept = GhostFolder(t.saveDir() / "ghosts", t.contentDir()).load("career-3");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->poses.size(), first->poses.size());
}

TEST_F(GhostRunTest, AFlyingCourseLeavesAGhostOfItsAircraftAndAnUntimedMissionNone) {
    play(readFile(fs::path(WH_SOURCE_CONTENT_DIR) / "scenarios" / "gameplay-flying-landing.txt"));
    const auto course = GhostFolder(t.saveDir() / "ghosts", t.contentDir()).load("flying-1");
    ASSERT_TRUE(course) << "the flown course left no ghost";
    EXPECT_EQ(course->vehicle, 4);
    EXPECT_EQ(course->vehicleName, "Plane4");
    float highest = 0.0F;
    for (const GhostPose& p : course->poses) highest = std::max(highest, p.position.y);
    EXPECT_GT(highest, 20.0F) << "the ghost never left the ground";
    // Career mission 1 has no timer: nothing to race, so no ghost.
    play(R"(
set-int Mode 1
set-int selectedPlayer 0
set Qor_SecretData.CurrentMission 0
load GamePlay
wait 0.5
autopilot "/Missions/Mission0/CheckPoint 1" "/Missions/Mission0/CheckPoint 2" /Missions/Mission0/Goal
call Autopilot setArriveDistance 4
set Autopilot.waypointRadius 6
until-active /Canvas/MissionComplete 160
autopilot off
)");
    EXPECT_FALSE(fs::exists(t.saveDir() / "ghosts" / "career-1.ghost")) << "an untimed mission left a ghost";
}

TEST_F(GhostRunTest, AGhostOfAnotherVehicleSetIsRefusedAndTheMissionGoesOn) {
    GhostRun stranger;
    stranger.vehicle = 0;
    stranger.vehicleName = "Hovercraft";
    stranger.poses.resize(100);
    ASSERT_TRUE(GhostFolder(t.saveDir() / "ghosts", t.contentDir()).keepIfFaster("career-3", stranger));
    // The scenario's own log check: it listens to the log while it runs.
    play(std::string(kStartMission3) +
         "wait 2\n"
         "expect-log \"ghost: the ghost of career-3 was driven in vehicle 0 (Hovercraft), which is not in this "
         "scene's vehicle list; playing without a ghost\"\n"
         "expect-active /Canvas/HUD true\n"
         "expect-active /Canvas/MissionFailed false\n");
    EXPECT_TRUE(ghost().source.empty());
    EXPECT_EQ(Qor_GameHandler::instance->outcome(), Qor_GameHandler::Outcome::Playing);
}

}  // namespace
}  // namespace wh::test
