// Every screen of the real content laid out as the window lays it out, on the
// screen shapes of phones and tablets (20:9 with a notch, 16:9, 4:3), with
// every panel shown: a label's words fit its width (no word is broken), its
// text stays inside the panel it sits in and inside the safe area, no later
// sibling panel covers it, no two controls shown together overlap, and no ad
// banner covers a title or a control. Text is measured with the window's font
// at the size the window draws it. In play, the popups and faces that a pickup
// or a crash brings up fit their panels and cover none of the HUD shown then,
// and the navigation arrow and the screen's message text clear the HUD too.
// With the player's text scale at its largest, labels grow and still fit, on
// the reference screen and on one of half its size.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextFit.h"
#include "engine/render/ViewCamera.h"
#include "engine/store/Store.h"
#include "engine/window/UiLayout.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/mission/hud/Arrow_.h"
#include "game/mission/hud/Speedometer.h"
#include "game/mission/zones/CheckPointScript.h"
#include "game/monetisation/BoxBanner.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/ads.h"
#include "platform/ui.h"
#include "support/Files.h"
#include "support/ScreenBox.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

class Measure {
public:
    explicit Measure(const std::filesystem::path& font) : file_(font.string()) { TTF_Init(); }
    ~Measure() {
        for (auto& [size, f] : fonts_) TTF_CloseFont(f);
        TTF_Quit();
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    TTF_Font* font(int pixels) {
        auto it = fonts_.find(pixels);
        if (it != fonts_.end()) return it->second;
        return fonts_[pixels] = TTF_OpenFont(file_.c_str(), pixels);
    }
    int width(TTF_Font* f, const std::string& text) {
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
        return w;
    }

private:
    std::string file_;
    std::map<int, TTF_Font*> fonts_;
};

struct Placed {
    SceneObject* object;
    ScreenRect rect;
};

bool inside(const ScreenRect& a, const ScreenRect& b, float slack) {
    return a.x >= b.x - slack && a.y >= b.y - slack && a.right() <= b.right() + slack &&
           a.bottom() <= b.bottom() + slack;
}

bool overlaps(const ScreenRect& a, const ScreenRect& b) { return UiLayout::overlap(a, b); }

struct Shape {
    const char* name;
    int width;
    int height;
    Insets safeArea;
};

// A 20:9 phone with a camera cut-out at the side, the reference 16:9 screen
// and a 4:3 tablet.
constexpr Shape kShapes[] = {{"Phone20x9", 2400, 1080, {110.0F, 0.0F, 110.0F, 0.0F}},
                             {"Screen16x9", 1280, 720, {}},
                             {"Tablet4x3", 2048, 1536, {}}};

constexpr const char* kScenes[] = {"Qor_SplashScene", "Qor_Menu", "Qor_PlayerSelection",
                                   "Qor_SelectLevel", "GamePlay", "FlyingMode"};

// Where the game's banners stand: the top banner on every screen, and the
// box banner of a dialog that shows one at the anchor the splash authors.
constexpr int kBannerW = 320;
constexpr int kBannerH = 50;
constexpr int kBoxW = 300;
constexpr int kBoxH = 250;
constexpr AdAnchor kBoxAnchor = AdAnchor::BottomLeft;

bool isControl(SceneObject& o) {
    return o.find<Button>() != nullptr || o.find<Slider>() != nullptr || o.find<OnScreenButton>() != nullptr;
}

// Shown whenever above is shown: every object from o up to above is active as authored.
bool showsWith(SceneObject* o, const SceneObject* above) {
    for (; o != nullptr && o != above; o = o->parent()) {
        if (!o->ownActive()) return false;
    }
    return true;
}

SceneObject* commonAncestor(SceneObject* a, SceneObject* b) {
    for (SceneObject* x = a; x != nullptr; x = x->parent()) {
        for (SceneObject* y = b; y != nullptr; y = y->parent()) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

using Case = std::tuple<const char*, Shape>;

class TextFitTest : public ::testing::TestWithParam<Case> {
protected:
    void layOut() {
        const Shape& shape = std::get<1>(GetParam());
        unit = UiLayout::scaleFor(shape.width, shape.height);
        const Placement screen = UiLayout::screen(shape.width, shape.height, shape.safeArea);
        safe = screen.area;
        topBanner = UiLayout::banner(kBannerW, kBannerH, AdAnchor::Top, safe, unit);
        boxBanner = UiLayout::banner(kBoxW, kBoxH, kBoxAnchor, safe, unit);
        for (std::size_t i = 0; i < t.scenes().rootCount(); ++i) walk(*t.scenes().root(i), screen, {});
    }

    void walk(SceneObject& o, const Placement& parent, std::vector<Placed> panels) {
        const auto* ur = o.find<UiRect>();
        if (ur == nullptr) return;
        Placement p = UiLayout::place(*ur, parent, unit);
        const Vec2 shift{o.transform().localPosition().x * unit, -o.transform().localPosition().y * unit};
        for (ScreenRect* r : {&p.drawn, &p.area}) {
            r->x += shift.x;
            r->y += shift.y;
        }
        const ScreenRect& r = p.drawn;
        placed[&o] = r;
        if (const Label* label = o.find<Label>(); label != nullptr && !label->text.empty()) {
            check(o, label->text, label->fontSize, r, panels);
            // The garage writes this over a price once the item is owned.
            if (o.name() == "Price" && o.path().find("/Garage/") != std::string::npos) {
                check(o, "Purchased", label->fontSize, r, panels);
            }
        }
        if (isControl(o)) {
            controls.push_back({&o, r});
            if (!inside(r, safe, 1.0F)) faults.push_back(o.path() + " reaches out of the safe area");
        }
        if (o.find<Image>() != nullptr) panels.push_back({&o, r});
        for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), p, panels);
    }

    void check(SceneObject& o, const std::string& shown, int fontSize, const ScreenRect& r,
               const std::vector<Placed>& panels) {
        const int authored = static_cast<int>(std::lround(static_cast<float>(fontSize) * unit));
        const int wanted = static_cast<int>(std::lround(static_cast<float>(fontSize * scalePercent) * unit / 100.0F));
        const int pixels = fitTextPixels(wanted, authored, r.w, r.h, [&](int p) { return wrapped(shown, p, r.w); });
        if (pixels > authored) ++grown;
        ++labels;
        TTF_Font* f = measure.font(pixels);
        ASSERT_NE(f, nullptr);
        // Greedy wrapping at spaces, as the window wraps.
        std::vector<std::string> words;
        std::string word;
        for (char c : shown + " ") {
            if (c == ' ' || c == '\n') {
                if (!word.empty()) words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        int lines = 1;
        int widest = 0;
        std::string line;
        for (const std::string& w : words) {
            const int ww = measure.width(f, w);
            if (static_cast<float>(ww) > r.w + unit)
                faults.push_back(o.path() + ": \"" + w + "\" is wider than its label");
            const std::string longer = line.empty() ? w : line + " " + w;
            if (!line.empty() && static_cast<float>(measure.width(f, longer)) > r.w) {
                widest = std::max(widest, measure.width(f, line));
                line = w;
                ++lines;
            } else {
                line = longer;
            }
        }
        widest = std::max(widest, measure.width(f, line));
        const float height = static_cast<float>(lines * TTF_FontHeight(f));
        const ScreenRect text{r.centre().x - static_cast<float>(widest) * 0.5F, r.centre().y - height * 0.5F,
                              static_cast<float>(widest), height};
        texts.push_back({&o, text});
        if (!inside(text, safe, 2.0F * unit))
            faults.push_back(o.path() + ": \"" + shown + "\" runs out of the safe area");
        // The panel the label sits in: the nearest ancestor image that holds its rect.
        for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
            if (!inside(r, it->rect, unit)) continue;
            if (!inside(text, it->rect, 2.0F * unit)) {
                faults.push_back(o.path() + ": \"" + shown + "\" runs out of " + it->object->path());
            }
            break;
        }
        // Nothing drawn after it on the same level covers it.
        SceneObject* parent = o.parent();
        if (parent == nullptr || !o.ownActive()) return;
        bool after = false;
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            SceneObject* s = parent->child(i);
            if (s == &o) {
                after = true;
                continue;
            }
            if (!after || !s->ownActive() || s->find<Image>() == nullptr || s->find<UiRect>() == nullptr) continue;
            siblingsToCheck.push_back({&o, s, text, shown});
        }
    }

    // The width and height of text wrapped greedily at width, as the window wraps.
    Vec2 wrapped(const std::string& text, int pixels, float width) {
        TTF_Font* f = measure.font(pixels);
        if (f == nullptr) return {0.0F, 0.0F};
        int lines = 1;
        int widest = 0;
        std::string line;
        std::string word;
        auto place = [&] {
            if (word.empty()) return;
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && static_cast<float>(measure.width(f, longer)) > width) {
                widest = std::max(widest, measure.width(f, line));
                line = word;
                ++lines;
            } else {
                line = longer;
            }
            word.clear();
        };
        for (char c : text) {
            if (c == ' ' || c == '\n') {
                place();
            } else {
                word += c;
            }
        }
        place();
        widest = std::max(widest, measure.width(f, line));
        return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontHeight(f))};
    }

    // After the walk, when every element has its place.
    void checkCovers() {
        for (const auto& c : siblingsToCheck) {
            auto it = placed.find(c.sibling);
            if (it != placed.end() && overlaps(c.text, it->second))
                faults.push_back(c.label->path() + ": \"" + c.shown + "\" is covered by " + c.sibling->path());
        }
    }

    // Controls shown at the same time do not overlap.
    void checkControls() {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                SceneObject* a = controls[i].object;
                SceneObject* b = controls[j].object;
                SceneObject* both = commonAncestor(a, b);
                if (both == a || both == b || !showsWith(a, both) || !showsWith(b, both)) continue;
                const ScreenRect& ra = controls[i].rect;
                const ScreenRect& rb = controls[j].rect;
                // Alternatives on one spot (buy or play, a mark chosen or
                // not) show one at a time; a partial overlap is a fault.
                if (ra.contains(rb.centre()) && rb.contains(ra.centre())) continue;
                if (overlaps(ra, rb)) faults.push_back(a->path() + " overlaps " + b->path());
            }
        }
    }

    // The top banner covers no title, no control and nothing of the HUD; a
    // dialog's box banner covers nothing of its own dialog.
    void checkBanners() {
        auto title = [](const SceneObject& o) {
            const Label* l = o.find<Label>();
            return o.name() == "Title" && l != nullptr && l->fontSize >= 34;
        };
        for (const Placed& p : texts) {
            if (title(*p.object) && overlaps(p.rect, topBanner))
                faults.push_back("the top banner covers the title " + p.object->path());
            if (p.object->path().rfind("/Canvas/HUD/", 0) == 0 && overlaps(p.rect, topBanner))
                faults.push_back("the top banner covers the HUD's " + p.object->path());
        }
        for (const Placed& p : controls) {
            if (overlaps(p.rect, topBanner)) faults.push_back("the top banner covers " + p.object->path());
        }
        for (const auto& [o, r] : placed) {
            if (o->find<BoxBanner>() == nullptr) continue;
            const std::string dialog = o->path() + "/";
            for (const std::vector<Placed>* list : {&texts, &controls}) {
                for (const Placed& p : *list) {
                    if (p.object->path().rfind(dialog, 0) == 0 && overlaps(p.rect, boxBanner))
                        faults.push_back("the box banner covers " + p.object->path());
                }
            }
        }
    }

    struct Cover {
        SceneObject* label;
        SceneObject* sibling;
        ScreenRect text;
        std::string shown;
    };

    TestEngine t{withRealContent()};
    Measure measure{GlyphAtlas::findFont(t.contentDir())};
    float unit = 1.0F;
    ScreenRect safe;
    ScreenRect topBanner;
    ScreenRect boxBanner;
    std::map<SceneObject*, ScreenRect> placed;
    std::vector<Placed> texts;
    std::vector<Placed> controls;
    std::vector<Cover> siblingsToCheck;
    std::vector<std::string> faults;
    int scalePercent = 100;
    int labels = 0;
    int grown = 0;
};

TEST_P(TextFitTest, EveryScreenFitsTheShapeWithNothingCutOffCoveredOrOverlapping) {
    ASSERT_TRUE(t.loadScene(std::get<0>(GetParam())));
    layOut();
    checkCovers();
    checkControls();
    checkBanners();
    EXPECT_EQ(faults, std::vector<std::string>{});
}

class ScaledTextFitTest : public TextFitTest {};

TEST_P(ScaledTextFitTest, AtTheLargestTextSizeLabelsGrowAndEveryScreenStillFits) {
    scalePercent = kLargestTextScale;
    ASSERT_TRUE(t.loadScene(std::get<0>(GetParam())));
    layOut();
    checkCovers();
    checkControls();
    EXPECT_EQ(faults, std::vector<std::string>{});
    // Most labels have room to grow; the others grow as far as they fit.
    EXPECT_GT(grown * 2, labels) << grown << " of " << labels << " labels grew";
}

// The reference screen and one of half its size.
constexpr Shape kScaledShapes[] = {{"Screen1280x720", 1280, 720, {}}, {"Screen640x360", 640, 360, {}}};

INSTANTIATE_TEST_SUITE_P(Screens, ScaledTextFitTest,
                         ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::ValuesIn(kScaledShapes)),
                         [](const ::testing::TestParamInfo<Case>& tc) {
                             return std::string(std::get<0>(tc.param)) + "_" + std::get<1>(tc.param).name;
                         });

// Spawned where the game spawns them: under the feedback layer of the HUD.
constexpr const char* kFeedback[] = {"PopupCoins", "PopupGems", "EmojiHappy0", "EmojiSad0"};

class HudFitTest : public TextFitTest {};

TEST_P(HudFitTest, PopupsFitAndCoverNoneOfTheHud) {
    ASSERT_TRUE(t.loadScene(std::get<0>(GetParam())));
    SceneObject* layer = t.scenes().findByPath("/Canvas/HUD/Feedback");
    ASSERT_NE(layer, nullptr);
    std::vector<SceneObject*> spawned;
    for (const char* name : kFeedback) {
        SceneObject* o = t.scenes().spawn(TemplateRef{name}, {}, identityRotation(), layer);
        ASSERT_NE(o, nullptr) << name;
        spawned.push_back(o);
    }
    layOut();
    const auto under = [](const SceneObject* o, const SceneObject* root) {
        for (; o != nullptr; o = o->parent()) {
            if (o == root) return true;
        }
        return false;
    };
    SceneObject* canvas = t.scenes().findByPath("/Canvas");
    for (SceneObject* popup : spawned) {
        for (const std::vector<Placed>* list : {&texts, &controls}) {
            for (const Placed& p : *list) {
                // One pickup at a time: the popups may share a spot.
                if (under(p.object, layer) || !showsWith(p.object, canvas)) continue;
                if (overlaps(placed[popup], p.rect)) faults.push_back(popup->name() + " covers " + p.object->path());
            }
        }
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFitTest,
                         ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::ValuesIn(kShapes)),
                         [](const ::testing::TestParamInfo<Case>& tc) {
                             return std::string(std::get<0>(tc.param)) + "_" + std::get<1>(tc.param).name;
                         });

// The HUD's panels, each shown by some mission (the objective with the timer of
// a timed run, say), never lie over one another; two that stand in for each
// other on one spot (the free-roam panel for the objective) may.
TEST_P(HudFitTest, PanelsDoNotOverlapOneAnother) {
    ASSERT_TRUE(t.loadScene(std::get<0>(GetParam())));
    SceneObject* hud = t.scenes().findByPath("/Canvas/HUD");
    ASSERT_NE(hud, nullptr);
    layOut();
    std::vector<Placed> panels;
    for (std::size_t i = 0; i < hud->childCount(); ++i) {
        SceneObject* o = hud->child(i);
        if (o->find<Image>() != nullptr) panels.push_back({o, placed[o]});
    }
    for (std::size_t i = 0; i < panels.size(); ++i) {
        for (std::size_t j = i + 1; j < panels.size(); ++j) {
            const ScreenRect& a = panels[i].rect;
            const ScreenRect& b = panels[j].rect;
            if (a.contains(b.centre()) && b.contains(a.centre())) continue;
            if (overlaps(a, b)) faults.push_back(panels[i].object->path() + " overlaps " + panels[j].object->path());
        }
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// Where the camera behind the player frames the vehicle or the character on
// the reference screen, from the screen's centre line down to the feet.
constexpr ScreenRect kPlayerArea{520.0F, 160.0F, 240.0F, 330.0F};

// A prompt (a progress bar, a hint to get in) sits clear of the player it is
// about, so neither hides the other.
TEST_P(HudFitTest, PromptsLeaveThePlayerInView) {
    const Shape& shape = std::get<1>(GetParam());
    if (shape.width * 720 != shape.height * 1280) GTEST_SKIP() << "the framing is measured on the reference shape";
    ASSERT_TRUE(t.loadScene(std::get<0>(GetParam())));
    SceneObject* prompts = t.scenes().findByPath("/Canvas/HUD/Prompts");
    ASSERT_NE(prompts, nullptr);
    layOut();
    for (const auto& [o, r] : placed) {
        if (o->parent() != prompts) continue;
        if (overlaps(r, kPlayerArea)) faults.push_back(o->path() + " covers the player");
        for (std::size_t i = 0; i < o->childCount(); ++i) {
            if (overlaps(placed[o->child(i)], kPlayerArea))
                faults.push_back(o->child(i)->path() + " covers the player");
        }
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// A timed run under way, with a message on the screen: the objective, the
// timer, the counters, the minimap, the speed readout, the controls, the
// message, the navigation arrow (where the camera shows it) and the top
// banner each have their own part of the screen.
TEST_P(HudFitTest, InPlayTheArrowTheMessageAndThePanelsHaveTheirOwnPlaces) {
    const Shape& shape = std::get<1>(GetParam());
    const std::string scene = std::get<0>(GetParam());
    const bool flying = scene == "FlyingMode";
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame();
    t.store().setInt("Mode", flying ? 3 : 1);
    t.store().setInt("selectedPlayer", flying ? 4 : 0);
    t.store().setInt(flying ? "LevelFlying" : "Level", 5);
    Qor_SecretData::Instance().CurrentMission = flying ? 3 : 2;  // timed runs
    ASSERT_TRUE(t.loadScene(scene));
    t.runFor(1.0);
    SceneObject* timer = t.scenes().findByPath("/Canvas/HUD/Timer");
    ASSERT_TRUE(timer != nullptr && timer->live()) << "not a timed run";
    // The longest message the game puts on the screen, as it shows one.
    SceneObject* message = t.scenes().findByPath("/Canvas/HUD/ScreenText");
    ASSERT_NE(message, nullptr);
    message->find<Label>()->text = CheckPointScript::kCheckPointText;
    message->setActive(true);
    layOut();

    std::vector<Placed> parts;
    SceneObject* hud = t.scenes().findByPath("/Canvas/HUD");
    for (std::size_t i = 0; i < hud->childCount(); ++i) {
        SceneObject* o = hud->child(i);
        if (o->live() && o->find<Image>() != nullptr) parts.push_back({o, placed[o]});
    }
    for (const Placed& c : controls) {
        if (c.object->live() && c.object->parent() != hud) parts.push_back(c);
    }
    for (Speedometer* gauge : hud->findAllBelow<Speedometer>(false)) {
        if (gauge->object().live()) parts.push_back({&gauge->object(), placed[&gauge->object()]});
    }
    for (const Placed& p : texts) {
        if (p.object == message) parts.push_back(p);
    }
    ASSERT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const Placed& p) { return p.object == message; }));
    const auto* arrow = t.scenes().findComponent<Arrow_>();
    ASSERT_NE(arrow, nullptr);
    SceneObject* camera = arrow->object().parent();
    ASSERT_TRUE(camera != nullptr && camera->find<Camera>() != nullptr);
    ModelLibrary models(t.contentDir() / "models");
    const auto w = static_cast<float>(shape.width);
    const auto h = static_cast<float>(shape.height);
    const ScreenRect card = screenBox(arrow->object(), models, ViewCamera(cameraView(*camera), w / h, 500.0F), w, h);
    ASSERT_GT(card.w, 0.0F);
    parts.push_back({&arrow->object(), card});
    // The top banner the scene asks for stands at its anchor whatever the HUD does.
    parts.push_back({nullptr, topBanner});

    const auto name = [](const Placed& p) { return p.object != nullptr ? p.object->path() : "the top banner"; };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            if (overlaps(parts[i].rect, parts[j].rect))
                faults.push_back(name(parts[i]) + " overlaps " + name(parts[j]));
        }
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// Every mission's objective, drawn in the objective panel where it stands
// clear of the top banner, reads on at most two lines that fit the panel.
TEST_P(HudFitTest, EveryObjectiveFitsOnTwoLines) {
    ASSERT_TRUE(t.loadScene(std::get<0>(GetParam())));
    layOut();
    SceneObject* text = t.scenes().findByPath("/Canvas/HUD/Objective/Text");
    ASSERT_NE(text, nullptr);
    const ScreenRect& r = placed[text];
    const int pixels = static_cast<int>(std::lround(static_cast<float>(text->find<Label>()->fontSize) * unit));
    TTF_Font* f = measure.font(pixels);
    ASSERT_NE(f, nullptr);
    const auto* handler = t.scenes().findComponent<Qor_GameHandler>();
    ASSERT_NE(handler, nullptr);
    for (const std::vector<Mission_Data>* list : {&handler->Missions, &handler->MissionsFlying}) {
        for (const Mission_Data& m : *list) {
            if (m.Objectives.empty()) continue;
            const Vec2 size = wrapped(m.Objectives, pixels, r.w);
            const auto lines = static_cast<int>(std::lround(size.y / static_cast<float>(TTF_FontHeight(f))));
            if (lines > 2 || size.x > r.w + unit || size.y > r.h + unit)
                faults.push_back("\"" + m.Objectives + "\" takes " + std::to_string(lines) + " lines");
        }
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
}

constexpr const char* kPlayScenes[] = {"GamePlay", "FlyingMode"};

INSTANTIATE_TEST_SUITE_P(Screens, HudFitTest,
                         ::testing::Combine(::testing::ValuesIn(kPlayScenes), ::testing::ValuesIn(kShapes)),
                         [](const ::testing::TestParamInfo<Case>& tc) {
                             return std::string(std::get<0>(tc.param)) + "_" + std::get<1>(tc.param).name;
                         });

}  // namespace
}  // namespace wh::test
