#pragma once
// The engine's way into the private state of scene objects and components:
// platform/objects.h names this struct as its one friend on the engine side,
// so the object tree and the frame loop write the lifecycle through it and
// the public headers name no engine class.

#include <memory>
#include <vector>

#include "engine/core/SceneTree.h"
#include "platform/objects.h"
#include "platform/runtime.h"

namespace wh {

struct ObjectAccess {
    // Every object is made by the engine's tree with the engine as its runtime.
    static SceneTree& tree(const SceneObject& o) { return static_cast<SceneTree&>(o.runtime().scenes()); }

    // Templates so that a const object gives read-only access.
    template <class O>
    static auto& children(O& o) {
        return o.children_;
    }
    template <class O>
    static auto& components(O& o) {
        return o.components_;
    }
    template <class O>
    static auto& parent(O& o) {
        return o.parent_;
    }
    template <class O>
    static auto& attached(O& o) {
        return o.attached_;
    }
    template <class O>
    static auto& keepAcrossLoads(O& o) {
        return o.keepAcrossLoads_;
    }
    template <class O>
    static auto& destroying(O& o) {
        return o.destroying_;
    }
    static void parentChanged(SceneObject& o) { o.parentChanged(); }

    template <class C>
    static auto& activeNow(C& c) {
        return c.activeNow_;
    }
    template <class C>
    static auto& wasCreated(C& c) {
        return c.wasCreated_;
    }
    template <class C>
    static auto& firstFrameDone(C& c) {
        return c.firstFrameDone_;
    }
};

}  // namespace wh
