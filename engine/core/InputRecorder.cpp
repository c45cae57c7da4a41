/*
 * Sorts noted inputs by when they arrive, and turns scene objects into addresses and back. Words
 * noted during a frame's input step join that frame; words noted at other times wait in pending_
 * and become the next frame's "before" list.
 */
#include "engine/core/InputRecorder.h"

#include <charconv>

#include "platform/objects.h"
#include "platform/runtime.h"
#include "platform/scenes.h"

namespace wh {

void InputRecorder::note(InputWords words) {
    if (inInput_ && frames_.size() > 0) {
        frames_.noteInput(std::move(words));
    } else {
        pending_.push_back(std::move(words));
    }
}

void InputRecorder::frameBegins(float dt) {
    frames_.push(dt, std::move(pending_));
    // A moved-from vector has no promised content, so it is emptied before new notes arrive.
    pending_.clear();
    inInput_ = true;
}

// Climbs from the object to its root, putting each child index in front: ".5", then ".0.5", then
// "@2.0.5". A root that the scenes don't list gives "@?", which findAddressed turns into null.
std::string objectAddress(const SceneObject& object) {
    std::string address;
    const SceneObject* o = &object;
    for (; o->parent() != nullptr; o = o->parent()) {
        const SceneObject* parent = o->parent();
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            if (parent->child(i) == o) address = "." + std::to_string(i) + address;
        }
    }
    SceneService& scenes = object.runtime().scenes();
    for (std::size_t i = 0; i < scenes.rootCount(); ++i) {
        if (scenes.root(i) == o) return "@" + std::to_string(i) + address;
    }
    return "@?" + address;
}

SceneObject* findAddressed(SceneService& scenes, std::string_view address) {
    if (address.empty() || address[0] != '@') return nullptr;
    SceneObject* o = nullptr;
    const char* at = address.data() + 1;
    const char* end = address.data() + address.size();
    while (at < end) {
        std::size_t index = 0;
        const auto [next, ec] = std::from_chars(at, end, index);
        // Each index must be a whole number that ends at a dot or at the end of the text.
        if (ec != std::errc() || (next != end && *next != '.')) return nullptr;
        if (o == nullptr) {
            if (index >= scenes.rootCount()) return nullptr;
            o = scenes.root(index);
        } else {
            if (index >= o->childCount()) return nullptr;
            o = o->child(index);
        }
        at = next == end ? end : next + 1;
    }
    return o;
}

}  // namespace wh
