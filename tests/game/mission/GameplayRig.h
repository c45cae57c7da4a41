#pragma once
// Small scenes built in code for the gameplay component tests: bodies that
// enter trigger volumes, a fully wired feedback manager with its templates,
// and a component that counts activations.

#include <string>
#include <vector>

#include "game/mission/GameManger_.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace wh::test {

// Trigger callbacks are called directly in most tests, so exact per-step
// counts do not depend on shapes; the engine's physics stays off there.
inline TestEngineOptions noPhysics() {
    TestEngineOptions o;
    o.physics = false;
    return o;
}

// A body part that a zone sees: an object with a collider and a tag.
inline Collider& bodyPart(TestEngine& t, const std::string& name, const std::string& tag,
                          SceneObject* parent = nullptr) {
    SceneObject& o = t.object(name, parent);
    o.setTag(tag);
    return o.addComponent<Collider>();
}

// Counts the engine's activation moments of its object.
class ActivationCount : public Component {
public:
    static constexpr const char* kTypeName = "ActivationCount";
    int activations = 0;
    int deactivations = 0;
    void activated() override { ++activations; }
    void deactivated() override { ++deactivations; }
};

// Writes a template whose copy notes "<name>:created" in the recorder's log.
inline void noteTemplate(TestEngine& t, const std::string& name) {
    Registry::global().add<Recorder>();
    t.writeTemplate(name,
                    R"({"name": ")" + name + R"(", "components": [{"type": "Recorder", "label": ")" + name + R"("}]})");
}

// The names of the templates spawned so far, in order.
inline std::vector<std::string> spawnedNames() {
    std::vector<std::string> out;
    for (const auto& e : Recorder::log()) {
        const auto colon = e.find(':');
        if (e.substr(colon + 1) == "created") out.push_back(e.substr(0, colon));
    }
    return out;
}

inline int countOf(const std::vector<std::string>& names, const std::string& prefix) {
    int n = 0;
    for (const auto& s : names) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// A feedback manager on a canvas with every field set. Templates: "Happy0"..
// "Happy10", "Sad0".."Sad6", "CoinPopup", "GemPopup", "Crash".
struct FeedbackRig {
    SceneObject* canvas = nullptr;
    SceneObject* anchor = nullptr;  // "Emojis Spwanner point"
    SceneObject* emojiPoint = nullptr;
    SceneObject* screen = nullptr;
    SceneObject* truckSound = nullptr;
    Label* text = nullptr;
    Tween* tween = nullptr;
    OnScreenButton* horn = nullptr;
    GameManger_* manager = nullptr;
};

inline FeedbackRig makeFeedback(TestEngine& t) {
    Recorder::log().clear();
    Recorder::only() = {"created"};
    FeedbackRig r;
    r.canvas = &t.object("Canvas");
    r.anchor = &t.object(GameManger_::kAnchorName, r.canvas);
    r.anchor->transform().setPosition(Vec3(3.0F, 4.0F, 0.0F));
    r.emojiPoint = &t.object("EmojiPoint", r.canvas);
    r.emojiPoint->transform().setPosition(Vec3(-2.0F, 1.0F, 0.0F));
    r.screen = &t.object("GamePlayScreen", r.canvas);
    r.truckSound = &t.object("TruckSound");
    r.truckSound->setActive(false);
    SceneObject& textObject = t.object("ScreenText", r.canvas);
    r.text = &textObject.addComponent<Label>();
    r.tween = &textObject.addComponent<Tween>();
    textObject.setActive(false);
    r.horn = &t.object("HornButton", r.canvas).addComponent<OnScreenButton>();

    auto& m = t.object("GameManager").addComponent<GameManger_>();
    for (int i = 0; i < GameManger_::kHappyEmojiCount; ++i) {
        noteTemplate(t, "Happy" + std::to_string(i));
        m.EmojiHappy.push_back(TemplateRef{"Happy" + std::to_string(i)});
    }
    for (int i = 0; i < GameManger_::kSadEmojiCount; ++i) {
        noteTemplate(t, "Sad" + std::to_string(i));
        m.EmojiSad.push_back(TemplateRef{"Sad" + std::to_string(i)});
    }
    for (const char* name : {"CoinPopup", "GemPopup", "Crash"}) noteTemplate(t, name);
    m.ScreenText = r.text->handle<Label>();
    m.EmoijiSpawnPoint = r.emojiPoint->handle();
    m.GamePlayScreen = r.screen->handle();
    m.CoinsPart = TemplateRef{"CoinPopup"};
    m.GemsPart = TemplateRef{"GemPopup"};
    m.hornButton = r.horn->handle<OnScreenButton>();
    m.TruckSound = r.truckSound->handle();
    m.CarDesPart = TemplateRef{"Crash"};
    r.manager = &m;
    return r;
}

}  // namespace wh::test
