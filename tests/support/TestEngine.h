#pragma once
// A real engine for tests: an in-memory store, the local ad network with no
// latency, physics, and a temporary content folder (or the game's own
// content). Time is driven by hand, frame by frame.

#include <filesystem>
#include <string>

#include "engine/runtime/Engine.h"

namespace wh {
class LocalAdNetwork;
class LocalConsent;
class Store;
}  // namespace wh

namespace wh::test {

struct TestEngineOptions {
    std::string ads = "fill=1,latency=0,length=1,fail-open=0";
    bool physics = true;
    bool realContent = false;  // the game's content folder instead of an empty temporary one
    unsigned seed = 1;
    bool sound = false;  // open the sound device (tests point it at a wave file)
};

class TestEngine {
public:
    explicit TestEngine(TestEngineOptions options = {});
    ~TestEngine();
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    Engine& engine() { return *engine_; }
    Runtime& runtime() { return *engine_; }
    SceneService& scenes() { return engine_->scenes(); }
    Store& store();
    LocalAdNetwork& ads() { return *ads_; }
    LocalConsent& consent() { return *consent_; }
    Analytics& analytics() { return engine_->analytics(); }
    SoundSystem& audio() { return engine_->sound(); }
    GraphicsSettings& graphics() { return engine_->graphicsSettings(); }

    void frame(float dt = 1.0F / 60.0F) { engine_->frame(dt); }
    void frames(int n, float dt = 1.0F / 60.0F);
    // Frames of dt until this much real time has passed.
    void runFor(double seconds, float dt = 1.0F / 60.0F);

    // A new object in the live scene.
    SceneObject& object(const std::string& name, SceneObject* parent = nullptr);

    const std::filesystem::path& contentDir() const { return contentDir_; }
    const std::filesystem::path& saveDir() const { return saveDir_; }
    void writeScene(const std::string& name, const std::string& json);
    void writeTemplate(const std::string& name, const std::string& json);
    void writeFile(const std::string& relativePath, const std::string& text);
    // Replaces the scene at once (outside a frame); false when refused.
    bool loadScene(const std::string& name);
    // How many times an analytics event was logged.
    int eventCount(const std::string& name);

private:
    std::filesystem::path tempRoot_;
    std::filesystem::path contentDir_;
    std::filesystem::path saveDir_;
    LocalAdNetwork* ads_ = nullptr;
    LocalConsent* consent_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

}  // namespace wh::test
