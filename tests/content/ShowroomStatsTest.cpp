// The showroom's three stat bars are the vehicles' driving figures: each
// drivable template of content/templates is driven on open ground, and its
// measured top speed, pick-up and turn rate come out in the order of its bars.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/physics/PhysicsEngine.h"
#include "engine/vehicle/VehicleRigs.h"
#include "support/Files.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = WH_SOURCE_CONTENT_DIR;
constexpr float kKmh = 1.0F / 3.6F;

struct Bars {
    std::string name;
    int speed = 0;
    int handling = 0;  // the "Health" bar
    int acceleration = 0;
};

std::vector<Bars> showroomBars() {
    const json scene = json::parse(readFile(kContent / "scenes" / "Qor_PlayerSelection.json"));
    std::vector<Bars> bars;
    std::function<void(const json&)> walk = [&](const json& o) {
        for (const json& c : o.value("components", json::array())) {
            if (c.value("type", "") != "Qor_ModelsChoose") continue;
            for (const json& p : c.at("Players")) {
                bars.push_back({p.at("playerStats"), p.at("Speed"), p.at("Health"), p.at("Acceleration")});
            }
        }
        for (const json& child : o.value("children", json::array())) walk(child);
    };
    for (const json& o : scene.at("objects")) walk(o);
    return bars;
}

struct Measured {
    float topSpeed = 0.0F;    // metres per second
    float toFifty = 0.0F;     // seconds from rest to 50 km/h
    float yawAtSixty = 0.0F;  // degrees per second at full lock
};

// The sounds and the spray only follow the driving; the figures do not depend on them.
void removeSoundsAndSpray(json& o) {
    const auto isSound = [](const json& c) {
        const std::string type = c.value("type", "");
        return type == "VehicleSound" || type == "SoundSource" || type == "Particles";
    };
    if (o.contains("components")) {
        json& components = o.at("components");
        components.erase(std::remove_if(components.begin(), components.end(), isSound), components.end());
    }
    if (!o.contains("children")) return;
    json& children = o.at("children");
    for (json& child : children) removeSoundsAndSpray(child);
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const json& c) {
                                      return c.value("components", json::array()).empty() &&
                                             c.value("children", json::array()).empty() && !c.contains("template");
                                  }),
                   children.end());
}

// Drives the template's bodies and controller; its model is drawing only.
Measured drive(int vehicle) {
    json templ = json::parse(readFile(kContent / "templates" / ("DrivableCar" + std::to_string(vehicle) + ".json")));
    json& children = templ.at("children");
    children.erase(
        std::remove_if(children.begin(), children.end(), [](const json& c) { return c.contains("template"); }),
        children.end());
    removeSoundsAndSpray(templ);
    PhysicsEngine fx;
    // A strip of 400 m tiles: wheels flicker over a single box kilometres wide.
    for (int tile = 0; tile < 8; ++tile) {
        fx.wall("Ground" + std::to_string(tile), Vec3(0.0F, -0.5F, -1400.0F + 400.0F * static_cast<float>(tile)),
                Vec3(400.0F, 1.0F, 400.0F));
    }
    fx.writeTemplate("Vehicle", templ.dump());
    fx.writeTemplate("WaterDrop", readFile(kContent / "templates" / "WaterDrop.json"));  // the fire engine's hose
    SceneObject* root = fx.scenes().spawn(TemplateRef{"Vehicle"}, Vec3(0.0F, 0.5F, -1400.0F), identityRotation());
    EXPECT_NE(root, nullptr);
    if (root == nullptr) return {};
    VehicleController& vc = *root->findAllBelow<VehicleController>(false).front();
    fx.step(50);

    Measured m;
    fx.input().setKey(Control::Gas, true);
    m.toFifty = static_cast<float>(fx.runUntil(20.0, [&] { return vc.forwardSpeed() >= 50.0F * kKmh; }));
    fx.runUntil(40.0, [] { return false; });
    m.topSpeed = vc.forwardSpeed();

    // Down to 60 km/h, then full lock with the speed held there.
    fx.input().setKey(Control::Gas, false);
    fx.input().setKey(Control::Brake, true);
    fx.runUntil(20.0, [&] { return vc.forwardSpeed() <= 60.0F * kKmh; });
    fx.input().setKey(Control::Brake, false);
    fx.input().setKey(Control::Right, true);
    auto holdSixty = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            fx.input().setKey(Control::Gas, vc.forwardSpeed() < 60.0F * kKmh);
            fx.step();
        }
    };
    holdSixty(25);
    const float from = headingDegrees(*root);
    holdSixty(50);
    m.yawAtSixty = std::remainder(headingDegrees(*root) - from, 360.0F);
    return m;
}

TEST(ShowroomStats, EveryVehicleDrivesAsItsBarsSay) {
    const std::vector<Bars> bars = showroomBars();
    ASSERT_EQ(bars.size(), 7U);
    std::vector<Measured> measured;
    for (int i = 0; i < 7; ++i) {
        measured.push_back(drive(i));
        const Measured& m = measured.back();
        EXPECT_GT(m.toFifty, 0.0F) << bars[i].name << " never reached 50 km/h";
        // As quick as a real car at town speed, no quicker.
        EXPECT_GE(m.yawAtSixty, 25.0F) << bars[i].name;
        EXPECT_LE(m.yawAtSixty, 35.0F) << bars[i].name;
    }
    for (std::size_t a = 0; a < bars.size(); ++a) {
        for (std::size_t b = 0; b < bars.size(); ++b) {
            const std::string pair = bars[a].name + " over " + bars[b].name;
            if (bars[a].speed > bars[b].speed) {
                EXPECT_GT(measured[a].topSpeed, measured[b].topSpeed + 0.5F) << pair;
            }
            if (bars[a].acceleration > bars[b].acceleration) {
                EXPECT_LT(measured[a].toFifty, measured[b].toFifty - 0.05F) << pair;
            }
            if (bars[a].handling > bars[b].handling) {
                EXPECT_GT(measured[a].yawAtSixty, measured[b].yawAtSixty + 0.2F) << pair;
            }
        }
    }
    for (std::size_t i = 0; i < bars.size(); ++i) {
        std::printf("%-12s top %5.1f km/h  0-50 %4.2f s  yaw at 60 %4.1f deg/s\n", bars[i].name.c_str(),
                    measured[i].topSpeed * 3.6F, measured[i].toFifty, measured[i].yawAtSixty);
    }
}

}  // namespace
}  // namespace wh::test
