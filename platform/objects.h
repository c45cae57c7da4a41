#pragma once
// Scene objects, their transforms and the component base class.
//
// A scene object has a name, a tag, an own active flag, a parent, children,
// a transform and components. It is active in the hierarchy when it and all
// its ancestors are active. Per component the engine calls, in this order:
// created -> activated -> firstFrame -> update / afterUpdate (every frame)
// -> deactivated -> destroyed. Physics-step and trigger callbacks come only
// while the object is active in the hierarchy.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace wh {

class Collider;
class Component;
class Routine;
struct ObjectAccess;
class Runtime;
class SceneObject;
struct TypeInfo;

// One address per component type: find<T> on a final T tells its components
// apart by it rather than by a dynamic_cast that walks the class tree.
template <class T>
inline constexpr char kComponentKey = 0;

// World position, rotation and scale are kept with the local values and worked
// out again only after this transform or an ancestor's changed, so reading
// them is a load rather than a walk up the parents.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return position_; }
    Quat localRotation() const { return rotation_; }
    Vec3 localScale() const { return scale_; }
    void setLocalPosition(Vec3 p) {
        position_ = p;
        changed();
    }
    void setLocalRotation(Quat q) {
        rotation_ = glm::normalize(q);
        changed();
    }
    // Another transform's local position, rotation and scale as they stand
    // (a copy of a template: no rounding by normalising again).
    void setLocal(const Transform& from) {
        position_ = from.position_;
        rotation_ = from.rotation_;
        scale_ = from.scale_;
        changed();
    }
    void setLocalScale(Vec3 s) {
        scale_ = s;
        changed();
    }

    // World space.
    Vec3 position() const {
        if (stale_) refresh();
        return worldPosition_;
    }
    Quat rotation() const {
        if (stale_) refresh();
        return worldRotation_;
    }
    // The product of the local scales from the root down (no shear).
    Vec3 scale() const {
        if (stale_) refresh();
        return worldScale_;
    }
    // Moves on whenever the world position, rotation or scale is worked out
    // again, so an unchanged reading means none of them changed.
    std::uint64_t version() const {
        if (stale_) refresh();
        return version_;
    }
    void setPosition(Vec3 p);
    void setRotation(Quat q);

    Vec3 forward() const;  // +z
    Vec3 up() const;       // +y
    Vec3 right() const;    // +x

    // Turns the transform so that its forward axis points at target.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3(0.0F, 1.0F, 0.0F));

    // Maps a point of this object's local space to world space.
    Vec3 transformPoint(Vec3 local) const;

    SceneObject& object() const { return *owner_; }

private:
    friend class SceneObject;

    // Marks this transform and everything below it stale. A stale transform
    // has only stale descendants, so the walk stops at the first stale one.
    void changed();
    void refresh() const;

    SceneObject* owner_;
    Vec3 position_{0.0F};
    Quat rotation_ = identityRotation();
    Vec3 scale_{1.0F};
    mutable Vec3 worldPosition_{0.0F};
    mutable Quat worldRotation_ = identityRotation();
    mutable Vec3 worldScale_{1.0F};
    mutable std::uint64_t version_ = 0;
    mutable bool stale_ = true;
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Runtime& runtime, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool hasTag(std::string_view tag) const { return tag_ == tag; }

    bool ownActive() const { return ownActive_; }
    bool live() const { return live_; }
    void setActive(bool active);

    // Marked for destruction at the end of the frame (or after a delay).
    bool destroying() const { return destroying_; }

    SceneObject* parent() const { return parent_; }
    // Moves this object under parent (nullptr: the scene root). The world
    // position and rotation are kept when keepWorld is true.
    void setParent(SceneObject* parent, bool keepWorld = true);
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t i) const;
    // Path from the scene root, such as "/Canvas/Menu/Play".
    std::string path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Runtime& runtime() const { return *runtime_; }
    Handle<SceneObject> handle() { return Handle<SceneObject>(shared_from_this()); }

    // First component of type T on this object, or nullptr.
    template <class T>
    T* find() const;
    // First T on this object or its nearest ancestor that has one.
    template <class T>
    T* findAbove() const;
    // Every T on this object and its descendants, in hierarchy order.
    template <class T>
    std::vector<T*> findAllBelow(bool includeInactive) const;

    // Adds a component of a registered type (scene loading and tests).
    template <class T>
    T& addComponent();
    Component& addComponent(const TypeInfo& type);

    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t i) const { return *components_[i]; }

    // Engine side: the physics world's note on an object that holds static
    // geometry (0: none). While it is set, a move of the object (its own or an
    // ancestor's) or a change of one of its colliders is reported to the world
    // with it, so the world looks at nothing that stayed still.
    void setMoveNote(std::uint64_t note) { moveNote_ = note; }
    // Reports a move or a change to the physics world when it asked.
    void reportMove() {
        if (moveNote_ != 0) moveReported();
    }

private:
    friend class Component;
    friend class Transform;
    friend struct ObjectAccess;  // the engine's object tree and frame loop

    // After parent_ changed: the live flag and the world transform of this
    // subtree follow the new parent.
    void parentChanged();
    void updateLive();
    void moveReported();

    Runtime* runtime_;
    std::string name_;
    std::string tag_;
    bool ownActive_ = true;
    bool live_ = true;  // ownActive_ here and on every ancestor
    bool destroying_ = false;
    bool keepAcrossLoads_ = false;
    bool attached_ = false;  // a root of the live scene tree
    std::uint64_t moveNote_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_{*this};
};

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    Runtime& runtime() const { return object_->runtime(); }
    const TypeInfo& type() const { return *type_; }
    bool activeAndAlive() const { return object_->live() && !object_->destroying(); }
    // Between its activated and deactivated moments: the engine calls it.
    bool activeNow() const { return activeNow_; }

    template <class T = Component>
    Handle<T> handle() {
        return Handle<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

    // Delayed and repeating calls of a registered operation without argument,
    // on game time, keyed by (this component, operation name). They keep
    // running while the object is inactive and end with the component.
    void callAfter(std::string_view operation, float delaySeconds);
    void callEvery(std::string_view operation, float delaySeconds, float intervalSeconds);
    void cancelCalls(std::string_view operation);
    bool hasCallPending(std::string_view operation) const;

    // Waiting routines belong to this component; deactivating or destroying
    // its object ends them.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // Engine moments. Overridden by the components that need them.
    virtual void created() {}
    virtual void activated() {}
    virtual void firstFrame() {}
    virtual void update() {}
    virtual void afterUpdate() {}
    virtual void deactivated() {}
    virtual void destroyed() {}
    virtual void physicsStep() {}
    virtual void triggerEnter(Collider&) {}
    virtual void triggerStay(Collider&) {}
    virtual void triggerLeave(Collider&) {}
    // The app left the screen (another app came up, the phone locked, the
    // window was minimised or lost the focus). Frames stop until it returns.
    virtual void movedToBackground() {}

private:
    // The lifecycle: only the engine's object tree and frame loop write these,
    // through ObjectAccess on the engine side.
    friend class SceneObject;
    friend struct ObjectAccess;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    const void* key_ = nullptr;  // kComponentKey of the concrete type
    bool wasCreated_ = false;
    bool firstFrameDone_ = false;
    bool activeNow_ = false;
};

template <class T>
T* SceneObject::find() const {
    for (const auto& c : components_) {
        if constexpr (std::is_final_v<T>) {
            if (c->key_ == &kComponentKey<T>) return static_cast<T*>(c.get());
        } else if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
T* SceneObject::findAbove() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (T* t = o->find<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::findAllBelow(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !live()) return out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& ch : children_) {
        auto sub = ch->findAllBelow<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

}  // namespace wh
