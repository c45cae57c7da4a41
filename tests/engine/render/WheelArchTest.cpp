// Every car of the showroom with each of its four tyre sets, from the model
// files themselves: no part of the body reaches into a tyre (a tyre poking
// through its arch), and the bodywork stands higher than each tyre's top
// over the wheel (a wheel standing above the nose, with a gap under it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/ModelLibrary.h"
#include "platform/drawing.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

constexpr const char* kWheels[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
constexpr float kClearance = 0.01F;  // the bodywork clears the top of a tyre by this much

struct Tyre {
    float radius;
    float halfWidth;
};

// A tyre is turned about y in its file; its axle lies along the car's x.
Tyre tyreOf(const ModelData& m) {
    return {std::max(m.boundsMax.x - m.boundsMin.x, m.boundsMax.z - m.boundsMin.z) * 0.5F,
            (m.boundsMax.y - m.boundsMin.y) * 0.5F};
}

TEST(WheelArchTest, EveryTyreSetFitsItsArchesOnEveryCar) {
    TestEngine t(withRealContent());
    ASSERT_TRUE(t.loadScene("Qor_PlayerSelection"));
    ModelLibrary models(t.contentDir() / "models");
    int checked = 0;
    for (int v = 0; v < 7; ++v) {
        const std::string root = "/Vehicles/Vehicle" + std::to_string(v) + "/";
        SceneObject* bodyObject = t.scenes().findByPath(root + "Body");
        ASSERT_NE(bodyObject, nullptr) << root;
        std::string error;
        const ModelData* body = models.load(bodyObject->find<Model>()->file, error);
        ASSERT_NE(body, nullptr) << error;
        const std::string carFolder =
            bodyObject->find<Model>()->file.substr(0, bodyObject->find<Model>()->file.rfind('/'));
        for (int set = 0; set < 4; ++set) {
            const ModelData* tyreModel = models.load(carFolder + "/tyre" + std::to_string(set) + ".glb", error);
            ASSERT_NE(tyreModel, nullptr) << error;
            const Tyre tyre = tyreOf(*tyreModel);
            for (const char* name : kWheels) {
                SceneObject* wheel = t.scenes().findByPath(root + "Wheels/" + name);
                ASSERT_NE(wheel, nullptr) << root << name;
                const Vec3 c = wheel->transform().localPosition();
                const std::string where = carFolder + " tyre set " + std::to_string(set) + " " + name;
                float over = -1e9F;  // the bodywork's highest point over the tyre
                int inside = 0;
                for (const MeshPrimitive& p : body->primitives) {
                    for (const MeshVertex& mv : p.vertices) {
                        const Vec3 q = mv.position;
                        const float across = std::fabs(q.x - c.x);
                        const float round = std::hypot(q.y - c.y, q.z - c.z);
                        if (across < tyre.halfWidth && round < tyre.radius) ++inside;
                        if (across < tyre.halfWidth && std::fabs(q.z - c.z) < tyre.radius * 0.3F)
                            over = std::max(over, q.y);
                    }
                }
                EXPECT_EQ(inside, 0) << where << ": the body reaches into the tyre";
                EXPECT_GT(over, c.y + tyre.radius + kClearance) << where << ": the tyre stands above the bodywork";
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 7 * 4 * 4);
}

}  // namespace
}  // namespace wh::test
