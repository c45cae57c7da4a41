/*
 * Turns the running game into one JSON value: scene name and clock first, then the objects, then
 * the key-value store. The object tree becomes a flat list, and an entry's path is what tells
 * where it belongs.
 */
#include "engine/runtime/StateDump.h"

#include "engine/runtime/Engine.h"
#include "engine/scenefile/FieldWriter.h"
#include "engine/store/Store.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

using nlohmann::json;

namespace {
// Adds the object before its children, so a parent stands ahead of everything below it in the
// list.
void dumpObject(SceneObject& o, json& out) {
    json entry;
    entry["path"] = o.path();
    entry["active"] = o.live();
    entry["ownActive"] = o.ownActive();
    if (!o.tag().empty()) entry["tag"] = o.tag();
    const Vec3 p = o.transform().position();
    // The rotation is turned into Euler angles, which glm gives in radians, and written in
    // degrees.
    const Vec3 e = glm::degrees(glm::eulerAngles(o.transform().rotation()));
    entry["position"] = {p.x, p.y, p.z};
    entry["rotation"] = {e.x, e.y, e.z};
    json components = json::object();
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.component(i);
        json fields = writeFields(c);
        // The values that change at run time but are not authored fields.
        if (auto* image = dynamic_cast<Image*>(&c)) fields["fillAmount"] = image->fillAmount();
        if (auto* slider = dynamic_cast<Slider*>(&c)) fields["value"] = slider->value();
        components[c.type().name] = std::move(fields);
    }
    entry["components"] = std::move(components);
    out.push_back(std::move(entry));
    for (std::size_t i = 0; i < o.childCount(); ++i) dumpObject(*o.child(i), out);
}
}  // namespace

json dumpState(Engine& engine) {
    json state;
    state["scene"] = engine.tree().activeSceneName();
    state["time"] = engine.clock().time();
    state["timeScale"] = engine.clock().timeScale();
    // Made an array up front, so a scene without objects gives [] and not null.
    json objects = json::array();
    for (std::size_t i = 0; i < engine.tree().rootCount(); ++i) dumpObject(*engine.tree().root(i), objects);
    state["objects"] = std::move(objects);
    json store = json::object();
    for (const auto& [key, value] : engine.store().entries()) {
        // Integers stay JSON numbers and the rest is read as strings, so 5 and "5" remain
        // distinct.
        if (const int* n = std::get_if<int>(&value))
            store[key] = *n;
        else
            store[key] = std::get<std::string>(value);
    }
    state["store"] = std::move(store);
    return state;
}

}  // namespace wh
