#pragma once
// The live object tree: roots of the active scene and the survivors of loads,
// activation and the component lifecycle, look-ups, spawning, destruction and
// scene loading.

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/PhysicsWorld.h"
#include "engine/core/SceneFiles.h"
#include "engine/core/TemplateShelf.h"
#include "platform/registry.h"
#include "platform/scenes.h"

namespace wh {

class GameClock;
class ParsedFile;
class Runtime;
class Scheduler;

// What the tree works with, all owned by the runtime that assembles the engine.
struct TreeParts {
    Runtime& runtime;  // given to every object the tree makes
    Scheduler& scheduler;
    const GameClock& clock;
    PhysicsWorld* physics;  // null: none
    const std::filesystem::path& contentDir;
    SceneFiles files;
};

class SceneTree final : public SceneService {
public:
    explicit SceneTree(TreeParts parts);
    ~SceneTree() override;

    // SceneService
    void loadScene(std::string_view name) override;
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name) override;
    std::shared_ptr<SceneLoad> pendingLoad() const override;
    std::string activeSceneName() const override { return activeScene_; }
    // The frame in which the active scene replaced the one before (a restart too).
    long loadedAtFrame() const { return loadedAtFrame_; }
    void keepAcrossLoads(SceneObject& object) override;
    SceneObject* firstTagged(std::string_view tag) override;
    const std::vector<Component*>& liveOfType(const TypeInfo& type) override;
    SceneObject* find(std::string_view name) override;
    void forEachActive(const std::function<bool(SceneObject&)>& visit) override;
    SceneObject* spawn(const TemplateRef& templ, Vec3 position, Quat rotation, SceneObject* parent) override;
    void destroy(SceneObject& object, float delaySeconds) override;
    SceneObject& createObject(std::string name, SceneObject* parent) override;
    SceneObject* findByPath(std::string_view path) override;
    std::size_t rootCount() const override { return roots_.size(); }
    SceneObject* root(std::size_t index) const override;

    bool sceneExists(std::string_view name) const;

    Scheduler& scheduler() { return parts_.scheduler; }
    const GameClock& clock() const { return parts_.clock; }
    PhysicsWorld* physicsWorld() { return parts_.physics; }

    // Calls the trigger callbacks of every component of trigger's object,
    // provided that object is still active.
    void dispatchTrigger(Collider& trigger, Collider& other, TriggerPhase phase);

    // Brings the lifecycle of object's subtree in line with its state: creates
    // and activates components that became live, deactivates those that did not.
    void refresh(SceneObject& object);
    // Attaches a built object as a root of the live tree (or under parent).
    void attach(const std::shared_ptr<SceneObject>& object, SceneObject* parent);
    void detachFromParent(SceneObject& object);
    bool isLive(const SceneObject& object) const;

    std::uint64_t generation() const override { return generation_; }
    // A change that the generation does not see by itself (a new tag).
    void changed() { ++generation_; }

    // Frame phases.
    // Live components in hierarchy order that take hook, gathered again only
    // after the tree changed.
    void collectComponents(FrameHook hook, std::vector<Component*>& out);
    // Every live component, in hierarchy order.
    void collectComponents(std::vector<Component*>& out);
    // Live components still waiting for their first frame, in hierarchy order.
    void collectFirstFrames(std::vector<Component*>& out);
    void processLoads();    // scene-load work
    void flushDestroyed();  // end of frame
    void destroyAll();      // every object, with its components' destruction callbacks
    void runDelayedDestroys(double now);

    // Replaces the active scene at once with the named scene. False (with an
    // error line) when it cannot be loaded; the current scene stays.
    bool loadNow(std::string_view name);

private:
    class AsyncLoad;
    // The progress a background load reports once its file is read, and once
    // it is built and waits to replace the scene.
    static constexpr float kParsedProgress = 0.1F;
    static constexpr float kReadyProgress = 0.9F;
    static constexpr int kBuildSteps = 3;
    bool buildStep(AsyncLoad& load);

    void markDestroying(SceneObject& object);
    void destroyNow(const std::shared_ptr<SceneObject>& object);
    void runDestroyCallbacks(SceneObject& object);
    void replaceScene(const std::vector<std::shared_ptr<SceneObject>>& roots, const std::string& name);
    // Parsed template files, read once per run.
    std::shared_ptr<ParsedFile> templateFile(const std::string& name, std::string& error);
    SceneFiles::TemplateSource templateSource();
    // Lists taken from the tree, good while the generation stays at cachedGeneration_.
    void refreshLists();

    TreeParts parts_;
    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::uint64_t generation_ = 1;
    std::uint64_t cachedGeneration_ = 0;
    std::vector<Component*> liveCache_;
    std::vector<Component*> firstFramePending_;
    std::array<std::vector<Component*>, 3> hookLists_;
    std::unordered_map<const TypeInfo*, std::vector<Component*>> byType_;
    std::map<std::string, SceneObject*, std::less<>> byTag_;
    std::string activeScene_;
    long loadedAtFrame_ = 0;
    std::vector<std::shared_ptr<SceneObject>> destroyQueue_;
    struct TimedDestroy {
        Handle<SceneObject> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::string pendingImmediate_;
    std::deque<std::shared_ptr<AsyncLoad>> asyncLoads_;
    std::map<std::string, std::shared_ptr<ParsedFile>, std::less<>> templates_;
    TemplateShelf shelf_;  // emptied as each scene load starts
    // Copies of the component and child lists that the lifecycle walks go
    // through while callbacks may change the originals; nested walks stack
    // their copies here, so a load does not allocate one per object.
    std::vector<std::shared_ptr<Component>> componentCopies_;
    std::vector<std::shared_ptr<SceneObject>> childCopies_;
};

}  // namespace wh
