#pragma once
// Scenes: loading by name at once or in the background, the active scene,
// objects that survive loads, look-ups, spawning and destruction.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

// The shared handle of a background load. While activation is held the
// progress stops at 0.9; once allowed, the scene replaces the current one
// and the load is done.
class SceneLoad {
public:
    virtual ~SceneLoad() = default;
    virtual const std::string& sceneName() const = 0;
    virtual float progress() const = 0;
    virtual bool isDone() const = 0;
    // A refused load (unknown scene, bad content) is done at once and failed.
    virtual bool failed() const = 0;
    virtual bool allowActivation() const = 0;
    virtual void setAllowActivation(bool allow) = 0;
};

class SceneService {
public:
    virtual ~SceneService() = default;

    // Replaces the scene at the scene-load point of this frame. An unknown name
    // is refused with an error line and the current scene stays.
    virtual void loadScene(std::string_view name) = 0;
    // Starts a background load (activation allowed by default). A request for
    // a scene that is already pending returns the pending handle.
    virtual std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name) = 0;
    // The background load that will replace the scene next, or nullptr.
    virtual std::shared_ptr<SceneLoad> pendingLoad() const = 0;
    virtual std::string activeSceneName() const = 0;

    // Keeps a root object (and its tree) across scene loads.
    virtual void keepAcrossLoads(SceneObject& object) = 0;

    // Look-ups see only objects active in the hierarchy and return the first
    // in hierarchy order, or nullptr.
    virtual SceneObject* firstTagged(std::string_view tag) = 0;
    // The live components of exactly this type, in hierarchy order: a list
    // kept until the tree next changes, so do not change it while iterating.
    virtual const std::vector<Component*>& liveOfType(const TypeInfo& type) = 0;
    template <class T>
    const std::vector<Component*>& liveOfType() {
        return liveOfType(Registry::global().add<T>());
    }
    // Moves on whenever objects come, go, move in the tree, turn on or off or
    // change tag, so a value worked out from the tree stays right while it is unchanged.
    virtual std::uint64_t generation() const = 0;
    virtual SceneObject* find(std::string_view name) = 0;
    // Visits every object active in the hierarchy, in hierarchy order, until
    // the visitor returns false.
    virtual void forEachActive(const std::function<bool(SceneObject&)>& visit) = 0;
    template <class T>
    T* findComponent() {
        T* found = nullptr;
        forEachActive([&](SceneObject& o) {
            found = o.find<T>();
            return found == nullptr;
        });
        return found;
    }

    // Copies a template at a position and rotation, optionally under a parent.
    // Returns nullptr (with an error line) when the template does not exist.
    virtual SceneObject* spawn(const TemplateRef& templ, Vec3 position, Quat rotation,
                               SceneObject* parent = nullptr) = 0;
    // Destroys at the end of this frame, or after a delay in game time.
    virtual void destroy(SceneObject& object, float delaySeconds = 0.0F) = 0;
    // A new empty object (for tests and the engine's own objects).
    virtual SceneObject& createObject(std::string name, SceneObject* parent = nullptr) = 0;
    // Finds an object by path from the scene root ("/Canvas/Menu/Play"),
    // active or not.
    virtual SceneObject* findByPath(std::string_view path) = 0;
    virtual std::size_t rootCount() const = 0;
    virtual SceneObject* root(std::size_t index) const = 0;
};

}  // namespace wh
