// The garage's parts are on the drawn model: each tyre set, spoiler, decal
// and paint colour chosen for the shown vehicle changes the showroom picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/sdk/LocalOverlays.h"
#include "engine/window/WindowRig.h"
#include "game/vehicles/Qor_ModelUpdation.h"
#include "platform/drawing.h"

namespace wh::test {
namespace {

// Loads the vehicle showroom once, draws it, then applies four changes in turn to the first
// vehicle, drawing again after each. A change passes when its model file is in the list of what
// was drawn and enough pixels differ from the picture before it. Changes stay on, so the order of
// the table decides what each picture is compared with.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Counts a pixel by its worst colour channel, leaving out alpha: one channel off by 41 counts, all
// three off by 40 do not. Pixels beyond the shorter picture are ignored.
std::size_t differentPixels(const Picture& a, const Picture& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        n += worst > 40 ? 1 : 0;
    }
    return n;
}

// Compares path endings, so a folder in front of the name does not matter. The length test must
// come first, or the unsigned subtraction would wrap for a shorter path.
bool drawsFile(const ShownFrame& list, const std::string& ending) {
    for (const DrawModel& m : list.scene.models) {
        if (m.model->file.size() >= ending.size() &&
            m.model->file.compare(m.model->file.size() - ending.size(), ending.size(), ending) == 0) {
            return true;
        }
    }
    return false;
}

TEST(GaragePartsPicture, EveryPartChosenChangesWhatIsDrawn) {
    TestEngineOptions o;
    o.realContent = true;
    TestEngine t(o);
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame();
    ASSERT_TRUE(t.loadScene("Qor_PlayerSelection"));
    t.runFor(1.0);
    SceneObject* shown = t.scenes().findByPath("/Vehicles/Vehicle0");
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->live());
    auto* look = shown->find<Qor_ModelUpdation>();
    ASSERT_NE(look, nullptr);
    LocalOverlays overlays(&t.ads(), nullptr);
    PictureRig rig(t.contentDir(), &overlays);

    struct Change {
        const char* part;
        const char* file;  // the model that must be drawn afterwards
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"tyres", "hatch/tyre2.glb",
         [&] {
             look->activeTyresID = 2;
             look->updateTyres();
         }},
        {"spoiler", "hatch/spoiler2.glb",
         [&] {
             look->activeSpoilerID = 2;
             look->updateSpoilers();
         }},
        {"decal", "hatch/decal3.glb",
         [&] {
             look->activeDecalsID = 3;
             look->updateDecals();
         }},
        {"paint", "hatch/body.glb",
         [&] {
             SceneObject* body = t.scenes().findByPath("/Vehicles/Vehicle0/Body");
             ASSERT_NE(body, nullptr);
             body->find<Model>()->paint->color = Color{0.1F, 0.3F, 0.9F, 1.0F};
         }},
    };
    Picture before = rig.draw(t.engine(), kWidth, kHeight);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.part);
        // The part's file must be absent from the previous draw, or finding it afterwards would
        // prove nothing. Paint is exempt because it recolours a body that is already drawn.
        EXPECT_FALSE(std::string(c.part) != "paint" && drawsFile(rig.shown(), c.file));
        c.apply();
        t.frame();
        const Picture after = rig.draw(t.engine(), kWidth, kHeight);
        EXPECT_TRUE(drawsFile(rig.shown(), c.file));
        EXPECT_GT(differentPixels(before, after), 40U);  // a part seen from the front is small, but not nothing
        before = after;
    }
}

}  // namespace
}  // namespace wh::test
