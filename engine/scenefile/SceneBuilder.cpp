#include "engine/scenefile/SceneBuilder.h"

#include <set>

#include "engine/core/Engine.h"
#include "platform/registry.h"

namespace wh {

using nlohmann::json;

namespace {
constexpr int kMaxTemplateDepth = 16;
const std::set<std::string> kObjectKeys = {"name",  "tag",        "active",   "position", "rotation",
                                           "scale", "components", "children", "template"};

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += path[i];
        }
    }
    return parts;
}
}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, TemplateSource templates)
    : engine_(engine), templates_(std::move(templates)) {}

BuildResult SceneBuilder::buildScene(const ParsedFile& file) {
    Context ctx;
    ctx.label = file.label();
    const json& j = file.json();
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        return {{}, {file.label() + ": expected { \"objects\": [ ... ] }"}};
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "objects") ctx.errors.push_back(file.label() + ": unknown key \"" + key + "\" (only \"objects\")");
    }
    for (const json& o : j["objects"]) {
        if (auto obj = buildObject(o, nullptr, "", ctx)) ctx.roots.push_back(obj);
    }
    resolve(ctx);
    return {std::move(ctx.roots), std::move(ctx.errors)};
}

BuildResult SceneBuilder::buildTemplate(const ParsedFile& file) {
    Context ctx;
    ctx.label = file.label();
    if (auto obj = buildObject(file.json(), nullptr, "", ctx)) ctx.roots.push_back(obj);
    resolve(ctx);
    return {std::move(ctx.roots), std::move(ctx.errors)};
}

std::shared_ptr<SceneObject> SceneBuilder::spawnTemplate(const std::string& name, const std::string& where,
                                                         Context& ctx) {
    if (ctx.depth >= kMaxTemplateDepth) {
        ctx.errors.push_back(where + ": templates nested more than 16 deep (does a template include itself?)");
        return nullptr;
    }
    std::string error;
    auto file = templates_(name, error);
    if (!file) {
        ctx.errors.push_back(where + ": template \"" + name + "\": " + error);
        return nullptr;
    }
    Context inner;
    inner.label = file->label();
    inner.depth = ctx.depth + 1;
    auto obj = buildObject(file->json(), nullptr, "", inner);
    if (obj) inner.roots.push_back(obj);
    resolve(inner);
    for (auto& e : inner.errors) ctx.errors.push_back(std::move(e));
    return obj;
}

std::shared_ptr<SceneObject> SceneBuilder::buildObject(const json& j, SceneObject* parent,
                                                       const std::string& parentPath, Context& ctx) {
    if (!j.is_object()) {
        ctx.errors.push_back(ctx.label + ": " + (parentPath.empty() ? "/" : parentPath) +
                             ": expected an object description, found something else");
        return nullptr;
    }
    const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    const std::string path = parentPath + "/" + name;
    const std::string where = ctx.label + ": " + path;
    if (name.empty()) ctx.errors.push_back(where + ": every object needs a \"name\" string");
    if (name.find('/') != std::string::npos) ctx.errors.push_back(where + ": a name may not contain '/'");
    for (const auto& [key, value] : j.items()) {
        if (kObjectKeys.count(key) == 0) ctx.errors.push_back(where + ": unknown key \"" + key + "\"");
    }

    std::shared_ptr<SceneObject> obj;
    if (j.contains("template")) {
        if (!j["template"].is_string()) {
            ctx.errors.push_back(where + ".template: expected a template name");
            return nullptr;
        }
        obj = spawnTemplate(j["template"].get<std::string>(), where, ctx);
        if (!obj) return nullptr;
        if (!name.empty()) obj->setName(name);
    } else {
        obj = std::make_shared<SceneObject>(engine_, name);
    }
    if (parent != nullptr) obj->setParent(parent, false);
    applyObjectFields(j, *obj, where, ctx);
    if (j.contains("components")) addComponents(j["components"], *obj, where, ctx);
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            ctx.errors.push_back(where + ".children: expected a list of objects");
        } else {
            for (const json& c : j["children"]) buildObject(c, obj.get(), path, ctx);
        }
    }
    return obj;
}

void SceneBuilder::applyObjectFields(const json& j, SceneObject& o, const std::string& where, Context& ctx) {
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            o.setTag(j["tag"].get<std::string>());
        else
            ctx.errors.push_back(where + ".tag: expected a string");
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            o.setActive(j["active"].get<bool>());
        else
            ctx.errors.push_back(where + ".active: expected true or false");
    }
    float v[3];
    if (j.contains("position")) {
        if (readNumbers(j["position"], v, 3))
            o.transform().setLocalPosition(Vec3(v[0], v[1], v[2]));
        else
            ctx.errors.push_back(where + ".position: expected [x, y, z]");
    }
    if (j.contains("rotation")) {
        if (readNumbers(j["rotation"], v, 3))
            o.transform().setLocalRotation(eulerDegrees(Vec3(v[0], v[1], v[2])));
        else
            ctx.errors.push_back(where + ".rotation: expected Euler angles in degrees [x, y, z]");
    }
    if (j.contains("scale")) {
        if (readNumbers(j["scale"], v, 3))
            o.transform().setLocalScale(Vec3(v[0], v[1], v[2]));
        else
            ctx.errors.push_back(where + ".scale: expected [x, y, z]");
    }
}

void SceneBuilder::addComponents(const json& list, SceneObject& o, const std::string& where, Context& ctx) {
    if (!list.is_array()) {
        ctx.errors.push_back(where + ".components: expected a list of components");
        return;
    }
    for (const json& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.errors.push_back(where + ".components: every component needs a \"type\" string");
            continue;
        }
        const std::string type = c["type"].get<std::string>();
        const TypeInfo* info = Registry::global().find(type);
        if (info == nullptr) {
            ctx.errors.push_back(where + ": unknown component type \"" + type + "\"");
            continue;
        }
        Component& comp = o.addComponent(*info);
        FieldReader reader(engine_, c, where + ": " + type, ctx.errors, ctx.refs, ctx.events);
        info->visitFields(comp, reader);
        reader.finish({"type"});
    }
}

SceneObject* SceneBuilder::findPath(const Context& ctx, const std::string& path) const {
    const auto parts = splitPath(path);
    if (parts.empty()) return nullptr;
    SceneObject* cur = nullptr;
    for (const auto& r : ctx.roots) {
        if (r->name() == parts[0]) {
            cur = r.get();
            break;
        }
    }
    for (std::size_t i = 1; cur != nullptr && i < parts.size(); ++i) {
        SceneObject* next = nullptr;
        for (std::size_t c = 0; c < cur->childCount(); ++c) {
            if (cur->child(c)->name() == parts[i]) {
                next = cur->child(c);
                break;
            }
        }
        cur = next;
    }
    return cur;
}

void SceneBuilder::resolve(Context& ctx) {
    for (auto& r : ctx.refs) {
        SceneObject* target = findPath(ctx, r.path);
        if (target == nullptr) {
            ctx.errors.push_back(r.where + ": the path \"" + r.path + "\" names no object in this file");
        } else if (!r.slot.assign(target)) {
            ctx.errors.push_back(r.where + ": the object \"" + r.path + "\" has no " + r.slot.targetType);
        }
    }
    for (auto& e : ctx.events) {
        for (std::size_t i = 0; i < e.bindings.size(); ++i) {
            const json& b = e.bindings[i];
            const std::string where = e.where + "[" + std::to_string(i) + "]";
            if (!b.is_object() || !b.contains("target") || !b["target"].is_string() || !b.contains("call") ||
                !b["call"].is_string()) {
                ctx.errors.push_back(where + ": a binding needs \"target\" (a path) and \"call\" (\"Type.Operation\")");
                continue;
            }
            for (const auto& [key, value] : b.items()) {
                if (key != "target" && key != "call" && key != "arg") {
                    ctx.errors.push_back(where + ": unknown key \"" + key + "\" (only target, call, arg)");
                }
            }
            const std::string path = b["target"].get<std::string>();
            const std::string call = b["call"].get<std::string>();
            const auto dot = call.find('.');
            SceneObject* target = findPath(ctx, path);
            const TypeInfo* info = dot == std::string::npos ? nullptr : Registry::global().find(call.substr(0, dot));
            if (target == nullptr) {
                ctx.errors.push_back(where + ": the path \"" + path + "\" names no object in this file");
                continue;
            }
            if (info == nullptr) {
                ctx.errors.push_back(where + ": \"" + call + "\" does not name a component type and operation");
                continue;
            }
            const Operation* op = info->findOperation(call.substr(dot + 1));
            if (op == nullptr) {
                ctx.errors.push_back(where + ": " + info->name + " has no operation \"" + call.substr(dot + 1) + "\"");
                continue;
            }
            Component* comp = nullptr;
            for (std::size_t c = 0; c < target->componentCount(); ++c) {
                if (&target->component(c).type() == info) {
                    comp = &target->component(c);
                    break;
                }
            }
            if (comp == nullptr) {
                ctx.errors.push_back(where + ": the object \"" + path + "\" has no " + info->name);
                continue;
            }
            Event::Binding binding{comp->handle(), op, {}};
            const json* arg = b.contains("arg") ? &b["arg"] : nullptr;
            bool ok = true;
            switch (op->argument) {
                case ArgKind::None:
                    ok = arg == nullptr;
                    break;
                case ArgKind::Bool:
                    ok = arg != nullptr && arg->is_boolean();
                    if (ok) binding.argument = arg->get<bool>();
                    break;
                case ArgKind::Int:
                    ok = arg != nullptr && arg->is_number_integer();
                    if (ok) binding.argument = arg->get<int>();
                    break;
                case ArgKind::Float:
                    ok = arg != nullptr && arg->is_number();
                    if (ok) binding.argument = arg->get<float>();
                    break;
                case ArgKind::String:
                    ok = arg != nullptr && arg->is_string();
                    if (ok) binding.argument = arg->get<std::string>();
                    break;
                case ArgKind::Clip:
                    ok = arg != nullptr && arg->is_string();
                    if (ok) binding.argument = AudioClip{arg->get<std::string>()};
                    break;
                case ArgKind::Object: {
                    SceneObject* o =
                        arg != nullptr && arg->is_string() ? findPath(ctx, arg->get<std::string>()) : nullptr;
                    ok = o != nullptr;
                    if (ok) binding.argument = o->handle();
                    break;
                }
            }
            if (!ok) {
                ctx.errors.push_back(where + ": " + call + " takes " +
                                     (op->argument == ArgKind::None
                                          ? std::string("no \"arg\"")
                                          : std::string("an \"arg\" of kind ") + argKindName(op->argument)));
                continue;
            }
            e.event->bindings.push_back(std::move(binding));
        }
    }
}

}  // namespace wh
