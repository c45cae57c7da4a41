/*
 * Runs the game a frame at a time, passing one clock, one scene tree and one scheduler through a
 * fixed order of phases. The constructor joins the services to the tree, and sceneFiles() gives
 * the tree its way to read and build scenes. First frames, physics steps, updates and
 * after-updates refill the shared list live_, so one of these phases must not run inside the loop
 * of another. While the engine is in the background, frame() stops after the presenter's input.
 */
#include "engine/runtime/Engine.h"

#include "engine/core/InputRecorder.h"
#include "engine/core/ObjectAccess.h"
#include "engine/scenefile/MaterialLibrary.h"
#include "engine/scenefile/ParsedFile.h"
#include "engine/scenefile/SceneBuilder.h"
#include "engine/store/Store.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace wh {

namespace {
// A hitch of 0.5 s makes 25 steps of 0.02 s due: eight run, covering 0.16 s, and the ninth pass
// throws the remaining 0.34 s away.
constexpr int kMaxPhysicsStepsPerFrame = 8;

}  // namespace

// Members are built in the order the class declares them, whatever the order here. Both parameters
// are moved from first, so later members must read config_ and services_, and the tree comes after
// the clock, scheduler and materials it works with.
Engine::Engine(EngineConfig config, EngineServices services)
    : config_(std::move(config)),
      services_(std::move(services)),
      random_(config_.seed),
      audio_(clock_),
      os_(config_.headless, config_.settings.flattened()),
      materials_(std::make_unique<MaterialLibrary>()),
      tree_({*this, scheduler_, clock_, services_.physics.get(), config_.contentDir, sceneFiles()}),
      controls_(tree_, clock_) {
    controls_.bindings().load(*services_.store);
    if (config_.sound) audio_.open(config_.contentDir / "sounds");
    std::vector<std::string> errors;
    materials_->load(config_.contentDir / "materials.json", errors);
    for (const auto& e : errors) logError(e);
}

Engine::~Engine() {
    // The objects go first, while every service their components call on the way out still stands.
    tree_.destroyAll();
}

namespace {

// The scene builder behind the tree's seam, a root object at a time.
class SteppedSceneBuild final : public SceneBuild {
public:
    SteppedSceneBuild(Runtime& runtime, const std::filesystem::path& contentDir, const MaterialLibrary& materials,
                      SceneFiles::TemplateSource templates, TemplateShelf& shelf, const ParsedFile& file)
        : builder_(runtime, contentDir, materials, std::move(templates), shelf) {
        // The scene is started on construction, so buildNextRoot() can be called straight away.
        builder_.startScene(file);
    }
    bool buildNextRoot() override { return builder_.buildNextRoot(); }
    float built() const override { return builder_.sceneBuilt(); }
    BuildResult finish() override { return builder_.finishScene(); }

private:
    SceneBuilder builder_;
};

}  // namespace

SceneFiles Engine::sceneFiles() {
    SceneFiles files;
    files.read = &ParsedFile::read;
    // These functions hold this and read materials_ only when called, so they must not be used
    // after the engine is gone. A new builder is made per call, while the template shelf belongs
    // to the caller and can serve several builds.
    files.buildScene = [this](const ParsedFile& file, SceneFiles::TemplateSource templates, TemplateShelf& shelf) {
        return SceneBuilder(*this, config_.contentDir, *materials_, std::move(templates), shelf).buildScene(file);
    };
    files.buildTemplate = [this](const ParsedFile& file, SceneFiles::TemplateSource templates, TemplateShelf& shelf) {
        return SceneBuilder(*this, config_.contentDir, *materials_, std::move(templates), shelf).buildTemplate(file);
    };
    files.startScene = [this](const ParsedFile& file, SceneFiles::TemplateSource templates, TemplateShelf& shelf) {
        return std::unique_ptr<SceneBuild>(
            new SteppedSceneBuild(*this, config_.contentDir, *materials_, std::move(templates), shelf, file));
    };
    return files;
}

KeyValueStore& Engine::prefs() { return *services_.store; }

void Engine::frame(float dt) {
    // Returning before beginFrame drops the dt of a background frame, so no time piles up for the
    // return.
    if (background_) {
        if (services_.presenter) services_.presenter->input(*this);
        return;
    }
    clock_.beginFrame(dt);
    if (recorder_ != nullptr) recorder_->frameBegins(dt);
    // A scene loaded last frame starts before the player's input reaches it.
    runDueFirstFrames();
    if (services_.presenter) services_.presenter->input(*this);
    if (replayInput_) replayInput_();
    // Comes after both the presenter and the replay, so that the input of either falls inside the
    // recorded frame.
    if (recorder_ != nullptr) recorder_->inputEnds();
    if (services_.advanceAds) services_.advanceAds(clock_.realTime());
    queue_.drain();

    physicsSteps();

    runDueFirstFrames();  // what input and physics switched on
    std::vector<Component*>& live = live_;
    tree_.collectComponents(FrameHook::Update, live);
    for (Component* c : live) {
        // The list was filled before the first update ran, and an earlier component may since have
        // switched off or destroyed a later one, so the state is asked again right before the
        // call. A component that has not had its first frame is left out until it has.
        if (ObjectAccess::activeNow(*c) && ObjectAccess::firstFrameDone(*c) && c->activeAndAlive()) c->update();
    }
    // Read once, so that the three scheduler passes and the delayed destroys work with the same
    // moment.
    const double now = clock_.time();
    const long frameNo = clock_.frameCount();
    scheduler_.resumeFrameWaits(now, frameNo);
    scheduler_.runDueCalls(now);
    scheduler_.resumeTimeWaits(now, frameNo);
    tree_.runDelayedDestroys(now);
    tree_.collectComponents(FrameHook::AfterUpdate, live);
    for (Component* c : live) {
        if (ObjectAccess::activeNow(*c) && ObjectAccess::firstFrameDone(*c) && c->activeAndAlive()) c->afterUpdate();
    }
    tree_.processLoads();
    if (services_.presenter) services_.presenter->draw(*this);
    audio_.update(tree_);
    // Stays last, because the loops above hold raw pointers and still question components
    // destroyed earlier in the frame.
    tree_.flushDestroyed();
}

void Engine::runDueFirstFrames() {
    std::vector<Component*>& live = live_;
    tree_.collectFirstFrames(live);
    for (Component* c : live) {
        if (!ObjectAccess::firstFrameDone(*c) && ObjectAccess::activeNow(*c) && c->activeAndAlive()) {
            // Marked before the call, so the component already counts as started while its
            // firstFrame() runs.
            ObjectAccess::firstFrameDone(*c) = true;
            c->firstFrame();
        }
    }
}

void Engine::setBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    audio_.suspend(background);
    logInfo(background ? "app: in the background, frames asleep" : "app: back in the foreground");
    if (!background) return;
    // A list of its own leaves live_ untouched if a component calls this from inside one of the
    // frame's loops.
    std::vector<Component*> live;
    tree_.collectComponents(live);
    for (Component* c : live) {
        if (ObjectAccess::activeNow(*c) && c->activeAndAlive()) c->movedToBackground();
    }
}

void Engine::physicsSteps() {
    physicsAccumulator_ += clock_.frameSeconds();
    int steps = 0;
    std::vector<Component*>& live = live_;
    // The small tolerance lets a step run when rounding leaves the sum a hair under 0.02. A frame
    // of 0.05 s runs two steps and keeps 0.01 s for the next. The time scale is tested on each
    // pass, so a step that pauses the game also ends the loop.
    while (physicsAccumulator_ >= GameClock::kFixedStep - 1e-7 && clock_.timeScale() > 0.0F) {
        physicsAccumulator_ -= GameClock::kFixedStep;
        if (++steps > kMaxPhysicsStepsPerFrame) {
            // Too far behind (a long hitch): drop the backlog rather than spiral.
            physicsAccumulator_ = 0.0;
            break;
        }
        // Collected again for each step, since the step before may have added or destroyed
        // objects.
        tree_.collectComponents(FrameHook::PhysicsStep, live);
        for (Component* c : live) {
            if (ObjectAccess::activeNow(*c) && c->activeAndAlive()) c->physicsStep();
        }
        if (services_.physics) services_.physics->step(tree_, GameClock::kFixedStep);
    }
}

}  // namespace wh
