#pragma once
// The engine runtime: owns the services, the scene tree and the frame loop.

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/DesktopOs.h"
#include "engine/core/GameClock.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PhysicsWorld.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SeededRandom.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/runtime/Presenter.h"
#include "engine/scenefile/ContentConfig.h"
#include "engine/sound/SoundSystem.h"
#include "engine/vehicle/VehicleControls.h"
#include "platform/runtime.h"

namespace wh {

class Store;
class MaterialLibrary;
class InputRecorder;

struct EngineConfig {
    std::filesystem::path contentDir;
    unsigned seed = 1;
    bool headless = true;
    bool sound = false;      // open the sound device (runs without one stay silent)
    ContentConfig settings;  // content/config.json, read by whoever starts the engine
};

// What the engine runs on. Every service but physics and the presenter is required.
struct EngineServices {
    std::unique_ptr<Store> store;
    std::unique_ptr<AdSdk> ads;
    std::unique_ptr<ConsentService> consent;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<GhostStore> ghosts;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<Presenter> presenter;
    // Called at the start of every frame with the unscaled game clock (the
    // local ad network uses it to time loads and overlays).
    std::function<void(double)> advanceAds;
};

class Engine final : public Runtime {
public:
    Engine(EngineConfig config, EngineServices services);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runtime
    SceneService& scenes() override { return tree_; }
    Time& time() override { return clock_; }
    Random& random() override { return random_; }
    KeyValueStore& prefs() override;
    Audio& audio() override { return audio_; }
    Graphics& graphics() override { return graphics_; }
    Os& os() override { return os_; }
    Vehicles& vehicles() override { return controls_; }
    Physics* physics() override { return services_.physics.get(); }
    AdSdk& ads() override { return *services_.ads; }
    ConsentService& consent() override { return *services_.consent; }
    Analytics& analytics() override { return *services_.analytics; }
    GhostStore& ghosts() override { return *services_.ghosts; }
    void post(std::function<void()> work) override { queue_.post(std::move(work)); }

    // One frame of dt seconds of real time. In the background a frame only
    // reads input (so that the return is heard) and the clocks stand still.
    // The order:
    //  1. first-frame calls that are due, so that a screen loaded last frame
    //     has started before the player's first click on it;
    //  2. input (the presenter, or a replay), then work posted from other threads;
    //  3. physics steps: zero or more fixed steps of 0.02 s of game time, counted
    //     from an accumulator; each runs physics-step callbacks, integration,
    //     then trigger enter / stay / leave;
    //  4. first-frame calls due of what input and physics switched on;
    //  5. per-frame updates;
    //  6. waiting routines that wait one frame (or for a finished load);
    //  7. delayed and repeating calls and game-time waits that are due;
    //  8. after-update calls;
    //  9. scene-load work;
    // 10. drawing, then sound;
    // 11. destruction of the objects destroyed this frame.
    void frame(float dt);

    SceneTree& tree() { return tree_; }
    GameClock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    SoundSystem& sound() { return audio_; }
    GraphicsSettings& graphicsSettings() { return graphics_; }
    VehicleControls& controls() { return controls_; }
    DesktopOs& desktopOs() { return os_; }
    Store& store() { return *services_.store; }
    MaterialLibrary& materials() { return *materials_; }
    PhysicsWorld* physicsWorld() { return services_.physics.get(); }
    Presenter* presenter() { return services_.presenter.get(); }
    const EngineConfig& config() const { return config_; }
    const std::filesystem::path& contentDir() const { return config_.contentDir; }

    // A recording notes the frames and the inputs of this run (null: none).
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    InputRecorder* recorder() { return recorder_; }
    // A replay feeds each frame's recorded input here, in the input step.
    void setReplayInput(std::function<void()> input) { replayInput_ = std::move(input); }
    // The app leaves or regains the screen: on leaving, every live component
    // hears movedToBackground and the sound device pauses; on return sound
    // resumes and frames run again, their clocks where they stopped.
    void setBackground(bool background);
    bool inBackground() const { return background_; }

    // The first-frame calls that are due. A frame makes them before its
    // input; whoever clicks between frames (the scenario runner) makes them
    // first too, so that no click reaches a screen that has not started.
    void runDueFirstFrames();

private:
    void physicsSteps();
    // The scene files as the tree reads and builds them.
    SceneFiles sceneFiles();

    EngineConfig config_;
    EngineServices services_;
    GameClock clock_;
    SeededRandom random_;
    SoundSystem audio_;
    GraphicsSettings graphics_;
    DesktopOs os_;
    MainThreadQueue queue_;
    std::unique_ptr<MaterialLibrary> materials_;
    Scheduler scheduler_;
    SceneTree tree_;
    VehicleControls controls_;
    double physicsAccumulator_ = 0.0;
    InputRecorder* recorder_ = nullptr;
    std::function<void()> replayInput_;
    bool background_ = false;
    std::vector<Component*> live_;  // reused every phase, so a frame allocates nothing
};

}  // namespace wh
