// The colour-blind-safe scheme of the gameplay markers: every marker kind
// keeps a colour of its own under the common colour-vision deficiencies and
// says what it is by a symbol as well, and the stored choice switches the
// real markers between the two schemes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "game/mission/hud/SafeColours.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/drawing.h"
#include "platform/ui.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

using Matrix = float[3][3];

// How a colour looks to a viewer missing one kind of cone, in linear light.
constexpr Matrix kNormal = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// Each row gives one output channel as weights of linear red, green and blue. The weights of a row
// add up to 1, so white and greys look the same to each viewer. Pure red becomes about (0.15,
// 0.11, 0) here, a dark olive.
constexpr Matrix kNoRed = {
    {0.152286F, 1.052583F, -0.204868F}, {0.114503F, 0.786281F, 0.099216F}, {-0.003882F, -0.048116F, 1.051998F}};
constexpr Matrix kNoGreen = {
    {0.367322F, 0.860646F, -0.227968F}, {0.280085F, 0.672501F, 0.047413F}, {-0.011820F, 0.042940F, 0.968881F}};
constexpr Matrix kNoBlue = {
    {1.255528F, -0.076749F, -0.178779F}, {-0.078411F, 0.930809F, 0.147602F}, {0.004733F, 0.691367F, 0.303900F}};

// Holds a reference, not a copy, so a matrix must outlive its entry. The ones used are constants
// at namespace scope and do.
struct Vision {
    const char* name;
    const Matrix& m;
};
const Vision kVisions[] = {
    {"normal", kNormal}, {"no red cones", kNoRed}, {"no green cones", kNoGreen}, {"no blue cones", kNoBlue}};

// The sRGB curve and, below, its inverse. The two limits belong together: 0.04045 / 12.92 is
// 0.0031308. A screen value of 0.5 is about 0.21 in linear light.
float toLinear(float c) { return c <= 0.04045F ? c / 12.92F : std::pow((c + 0.055F) / 1.055F, 2.4F); }
float toScreen(float c) { return c <= 0.0031308F ? 12.92F * c : 1.055F * std::pow(c, 1.0F / 2.4F) - 0.055F; }

// Mixes in linear light, where the matrices hold, and returns screen values, in which kApart is
// measured. Alpha plays no part.
Vec3 seen(Color c, const Matrix& m) {
    const float in[3] = {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        const float l = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
        // Negative weights and weights above 1 can leave the range: pure green without red cones
        // gives red 1.05 and blue -0.05. Clamping keeps the result a colour a screen can show, and
        // keeps pow away from bad input.
        out[i] = toScreen(std::clamp(l, 0.0F, 1.0F));
    }
    return out;
}

// Two marker colours a viewer can tell apart at a glance.
constexpr float kApart = 0.15F;

struct Kind {
    std::string symbol;
    Color standard;
    Color safe;
};

class ColourSchemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
        t.frame();
    }
    // Every marker of the gameplay scene, by what its symbol says.
    std::map<std::string, Kind> kinds() {
        // The assertions sit inside the lambda, so a failing one ends the visit to that marker
        // only: the failure is recorded, the marker is left out of the map and the walk goes on.
        std::map<std::string, Kind> out;
        forEachObject(t.scenes(), [&](SceneObject& o) {
            const auto* look = o.find<SafeColours>();
            if (look == nullptr) return;
            SCOPED_TRACE(o.path());
            const SceneObject* symbol = nullptr;
            for (std::size_t i = 0; i < o.childCount(); ++i) {
                if (o.child(i)->name() == "Symbol") symbol = o.child(i);
            }
            ASSERT_NE(symbol, nullptr) << "no symbol";
            const auto* label = symbol->find<Label>();
            ASSERT_TRUE(label != nullptr && !label->text.empty()) << "a symbol says nothing";
            ASSERT_EQ(look->Swaps.size(), 1U) << "one colour says what the marker is";
            const Kind kind{label->text, look->Swaps[0].From, look->Swaps[0].To};
            // Several markers may share a symbol. The first one fills the entry, and later ones
            // must have the same safe colour, or the symbol would not stand for one colour.
            auto [it, added] = out.emplace(kind.symbol, kind);
            if (!added) {
                EXPECT_EQ(it->second.safe, kind.safe) << "\"" << kind.symbol << "\" in two colours";
            }
        });
        return out;
    }
    // Pairs of kinds whose colours one of the viewers cannot tell apart.
    static std::vector<std::string> alike(const std::map<std::string, Kind>& kinds, bool safe) {
        std::vector<std::string> out;
        for (auto a = kinds.begin(); a != kinds.end(); ++a) {
            // Starting after a compares each pair once and no kind with itself. A pair can still
            // be listed up to four times, once for each kind of vision that confuses it.
            for (auto b = std::next(a); b != kinds.end(); ++b) {
                for (const Vision& v : kVisions) {
                    const Color ca = safe ? a->second.safe : a->second.standard;
                    const Color cb = safe ? b->second.safe : b->second.standard;
                    // A straight-line distance in screen red, green and blue. Black to white is
                    // about 1.73 on this scale, so 0.15 is a small but visible step.
                    if (glm::length(seen(ca, v.m) - seen(cb, v.m)) < kApart)
                        out.push_back(a->first + " and " + b->first + " (" + v.name + ")");
                }
            }
        }
        return out;
    }

    TestEngine t{withRealContent()};
};

TEST_F(ColourSchemeTest, EveryMarkerKindHasItsOwnColourForEveryViewerAndASymbol) {
    ASSERT_TRUE(t.loadScene("GamePlay"));
    const std::map<std::string, Kind> found = kinds();
    // Guards the check below: with no markers found there would be no pairs, and the empty list
    // would pass.
    ASSERT_GE(found.size(), 6U) << "goal, parking, on foot, back to the car, fire and truck";
    EXPECT_EQ(alike(found, true), std::vector<std::string>{});
    // The check has teeth: the standard colours fail it.
    EXPECT_NE(alike(found, false), std::vector<std::string>{});
}

TEST_F(ColourSchemeTest, TheStoredSchemeRecoloursTheGoalAndShowsItsSymbol) {
    struct Case {
        int stored;
        bool safe;
    } const cases[] = {{1, true}, {0, false}, {7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        t.store().setInt(SafeColours::kSchemeKey, c.stored);
        t.store().setInt("Mode", 1);
        t.store().setInt("selectedPlayer", 0);
        Qor_SecretData::Instance().CurrentMission = 0;
        ASSERT_TRUE(t.loadScene("GamePlay"));
        t.frame();
        SceneObject* goal = t.scenes().findByPath("/Missions/Mission0/Goal");
        ASSERT_NE(goal, nullptr);
        goal->setActive(true);  // as the last checkpoint taken opens it
        t.frame();
        ASSERT_TRUE(goal->live());
        const auto* look = goal->find<SafeColours>();
        ASSERT_NE(look, nullptr);
        const Color disc = goal->find<Shape>()->color;
        const Color wanted = c.safe ? look->Swaps[0].To : look->Swaps[0].From;
        EXPECT_NEAR(disc.r, wanted.r, 1e-4F);
        EXPECT_NEAR(disc.g, wanted.g, 1e-4F);
        EXPECT_NEAR(disc.b, wanted.b, 1e-4F);
        EXPECT_NEAR(disc.a, look->Swaps[0].From.a, 1e-4F) << "the authored opacity stays";
        SceneObject* symbol = t.scenes().findByPath("/Missions/Mission0/Goal/Symbol");
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->live(), c.safe);
    }
}

}  // namespace
}  // namespace wh::test
