/*
 * Turns parsed scene and template files into trees of objects in two passes. The first walks the
 * JSON top down, creating objects, setting their fields, adding components and expanding
 * templates, while references and event bindings are only collected in a Context. The second,
 * resolve, looks up the collected paths once the file's whole tree stands, so a path may name an
 * object that comes later in the file. Each template gets a Context of its own, so its paths are
 * looked up inside that template. Faults become error lines and building goes on with whatever can
 * still be built.
 */
#include "engine/scenefile/SceneBuilder.h"

#include "platform/registry.h"
#include "platform/runtime.h"

namespace wh {

namespace {
// Templates are shelved only after they are built, so one that includes itself is never found on
// the shelf on the way down; this limit is what ends that recursion.
constexpr int kMaxTemplateDepth = 16;

// The value of key in object j, or nothing.
std::optional<JsonElement> member(JsonElement j, std::string_view key) {
    // A linear scan that stops at the first match, so of a key given twice the first value counts.
    for (const auto field : objectOf(j)) {
        if (field.key == key) return field.value;
    }
    return std::nullopt;
}

// The first component of o of type info, or nullptr.
Component* componentOfType(SceneObject& o, const TypeInfo* info) {
    for (std::size_t c = 0; c < o.componentCount(); ++c) {
        // Types are compared by address, so this finds exactly the type that info describes, not a
        // related one.
        if (&o.component(c).type() == info) return &o.component(c);
    }
    return nullptr;
}
}  // namespace

// Sorts the keys of an object description into slots in one pass, so that buildObject need not
// search the object again for each field. The slots and the key texts in odd point into the parsed
// document and must not outlive it.
struct SceneBuilder::ObjectKeys {
    std::optional<JsonElement> name, tag, active, position, rotation, scale, components, children, templateName;
    std::vector<std::pair<std::string_view, bool>> odd;  // unknown keys, and known ones given twice

    explicit ObjectKeys(JsonElement j) {
        for (const auto field : objectOf(j)) {
            // The first value of a repeated key stays in its slot; later ones are only noted in
            // odd. With two "tag" keys, the first sets the tag and the second gives an error line.
            std::optional<JsonElement>* slot = slotFor(field.key);
            if (slot == nullptr)
                odd.emplace_back(field.key, false);
            else if (slot->has_value())
                odd.emplace_back(field.key, true);
            else
                *slot = field.value;
        }
    }

    // Every object has several keys; their first letters tell them apart.
    std::optional<JsonElement>* slotFor(std::string_view key) {
        // key[0] may not be read on an empty key, so that case is sent to default and ends up as
        // an unknown key. A new key needs both a slot and a case here, or it is reported as
        // unknown.
        switch (key.empty() ? '\0' : key[0]) {
            case 'n':
                return keyIs(key, "name") ? &name : nullptr;
            case 't':
                return keyIs(key, "tag") ? &tag : keyIs(key, "template") ? &templateName : nullptr;
            case 'a':
                return keyIs(key, "active") ? &active : nullptr;
            case 'p':
                return keyIs(key, "position") ? &position : nullptr;
            case 'r':
                return keyIs(key, "rotation") ? &rotation : nullptr;
            case 's':
                return keyIs(key, "scale") ? &scale : nullptr;
            case 'c':
                return keyIs(key, "components") ? &components : keyIs(key, "children") ? &children : nullptr;
            default:
                return nullptr;
        }
    }

    // Kept apart from the constructor because where is complete only after the object's name has
    // been read from the slots.
    void report(const std::string& where, std::vector<std::string>& errors) const {
        for (const auto& [key, twice] : odd) {
            errors.push_back(where + (twice ? ": the key \"" + std::string(key) + "\" is given twice (keep one)"
                                            : ": unknown key \"" + std::string(key) + "\""));
        }
    }
};

// The runtime and the shelf are held by reference, so both must outlive the builder.
SceneBuilder::SceneBuilder(Runtime& runtime, const std::filesystem::path& contentDir, const MaterialLibrary& materials,
                           TemplateSource templates, TemplateShelf& shelf)
    : runtime_(runtime), templates_(std::move(templates)), shelf_(shelf), reader_(contentDir, materials) {}

BuildResult SceneBuilder::buildScene(const ParsedFile& file) {
    startScene(file);
    // buildNextRoot does the work in the condition; the body has nothing left to do.
    while (buildNextRoot()) {
    }
    return finishScene();
}

// Drops whatever an earlier, unfinished build left behind. When the file has no "objects" list the
// root list stays empty, so buildNextRoot returns false at once, sceneBuilt gives 1 and
// finishScene hands back the error alone.
void SceneBuilder::startScene(const ParsedFile& file) {
    scene_ = Context{};
    scene_.label = file.label();
    scene_.where = scene_.label + ": ";
    rootsToBuild_.clear();
    nextRoot_ = 0;
    const JsonElement j = file.root();
    const auto objects = j.is_object() ? member(j, "objects") : std::nullopt;
    if (!objects || !objects->is_array()) {
        scene_.errors.push_back(file.label() + ": expected { \"objects\": [ ... ] }");
        return;
    }
    for (const auto field : objectOf(j)) {
        if (field.key != "objects")
            scene_.errors.push_back(file.label() + ": unknown key \"" + std::string(field.key) +
                                    "\" (only \"objects\")");
    }
    // Only the elements are copied, not the JSON they stand for; they point into file, which must
    // therefore live until finishScene.
    for (const JsonElement o : arrayOf(*objects)) rootsToBuild_.push_back(o);
}

// Returns whether roots remain, not whether one was built: with three roots the calls give true,
// true, false, and the third still builds the last root.
bool SceneBuilder::buildNextRoot() {
    if (nextRoot_ >= rootsToBuild_.size()) return false;
    // The index moves on before the result is known, so a root that fails is skipped and still
    // counts as progress.
    if (auto obj = buildObject(rootsToBuild_[nextRoot_++], nullptr, scene_)) scene_.roots.push_back(obj);
    return nextRoot_ < rootsToBuild_.size();
}

// An empty list counts as fully built, which also avoids dividing by zero. With 1 of 4 roots done
// the result is 0.25.
float SceneBuilder::sceneBuilt() const {
    if (rootsToBuild_.empty()) return 1.0F;
    return static_cast<float>(nextRoot_) / static_cast<float>(rootsToBuild_.size());
}

// Call it after the last root: resolve sees only the roots built so far, and a path to a later one
// would be reported as naming no object.
BuildResult SceneBuilder::finishScene() {
    resolve(scene_);
    // The elements point into the scene file, which the caller may release after this call.
    rootsToBuild_.clear();
    nextRoot_ = 0;
    return {std::move(scene_.roots), std::move(scene_.errors)};
}

// Works in a local Context, so a scene that is half built in scene_ is not disturbed. The result
// is returned directly and not put on the shelf.
BuildResult SceneBuilder::buildTemplate(const ParsedFile& file) {
    Context ctx;
    ctx.label = file.label();
    ctx.where = ctx.label + ": ";
    if (auto obj = buildObject(file.root(), nullptr, ctx)) ctx.roots.push_back(obj);
    resolve(ctx);
    return {std::move(ctx.roots), std::move(ctx.errors)};
}

std::shared_ptr<SceneObject> SceneBuilder::spawnTemplate(std::string_view name, const std::string& where,
                                                         Context& ctx) {
    const std::string key(name);
    const TemplateShelf::Kept* kept = shelf_.find(key);
    if (kept == nullptr) kept = shelveTemplate(key, where, ctx);
    if (kept == nullptr) return nullptr;
    // The faults found when the template was built are repeated for each use, so a scene that
    // takes a faulty template from the shelf reports them too.
    ctx.errors.insert(ctx.errors.end(), kept->errors.begin(), kept->errors.end());
    return TemplateShelf::copy(*kept);
}

// ctx is the file that asks for the template; problems with reaching the template are noted there,
// while faults inside it go to the inner context and are kept with the template.
const TemplateShelf::Kept* SceneBuilder::shelveTemplate(const std::string& name, const std::string& where,
                                                        Context& ctx) {
    // A scene has depth 0 and each template one more than its user, so depths 0 to 15 may open a
    // template and depth 16 may not.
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
    const auto depth = static_cast<std::size_t>(ctx.depth);
    if (nested_.size() <= depth) nested_.resize(depth + 1);
    if (!nested_[depth]) nested_[depth] = std::make_unique<Context>();
    // The reference stays good while deeper templates enlarge nested_, because the vector holds
    // pointers and the contexts themselves do not move.
    Context& inner = *nested_[depth];
    inner.label = file->label();
    inner.where.assign(inner.label).append(": ");
    inner.depth = ctx.depth + 1;
    auto obj = buildObject(file->root(), nullptr, inner);
    if (obj) inner.roots.push_back(obj);
    // Must come before keep, which takes over the errors, and while inner.roots still holds the
    // object, since paths are searched from there. file is still alive here, as the pending
    // bindings are elements of it.
    resolve(inner);
    const TemplateShelf::Kept& kept = shelf_.keep(name, std::move(obj), std::move(inner.errors));
    // Clearing rather than replacing the context keeps the lists' room for the next template at
    // this depth, and nothing may be left in them that points into the file about to be released.
    inner.roots.clear();
    inner.refs.clear();
    inner.events.clear();
    inner.errors.clear();
    return &kept;
}

// Builds one object and, by calling itself, its children. Returns nullptr when j is no object or
// its template cannot be had; other faults are noted and the object is built without the faulty
// part.
std::shared_ptr<SceneObject> SceneBuilder::buildObject(JsonElement j, SceneObject* parent, Context& ctx) {
    if (!j.is_object()) {
        // Cuts off the label and the ": " after it. With label "a.json" and where "a.json: /A" the
        // cut is at 8 and leaves "/A"; for a root nothing is left and "/" is shown.
        const std::string_view parentPath = std::string_view(ctx.where).substr(ctx.label.size() + 2);
        ctx.errors.push_back(ctx.label + ": " + (parentPath.empty() ? "/" : std::string(parentPath)) +
                             ": expected an object description, found something else");
        return nullptr;
    }
    const ObjectKeys keys(j);
    const std::string_view given = keys.name && keys.name->is_string() ? textOf(*keys.name) : std::string_view();
    // ctx.where names this object while it and its children are built.
    const std::size_t parentEnd = ctx.where.size();
    // Cuts ctx.where back to the parent's path on every way out, the early returns included;
    // otherwise the next sibling's messages would carry this object's name.
    struct Restore {
        std::string& where;
        std::size_t size;
        ~Restore() { where.resize(size); }
    } restore{ctx.where, parentEnd};
    ctx.where.append("/").append(given);
    const std::string& where = ctx.where;
    if (given.empty()) ctx.errors.push_back(where + ": every object needs a \"name\" string");
    // findPath splits at '/', so an object with a slash in its name could not be reached by a
    // path.
    if (given.find('/') != std::string_view::npos) ctx.errors.push_back(where + ": a name may not contain '/'");
    keys.report(where, ctx.errors);

    std::shared_ptr<SceneObject> obj;
    if (keys.templateName) {
        if (!keys.templateName->is_string()) {
            ctx.errors.push_back(where + ".template: expected a template name");
            return nullptr;
        }
        obj = spawnTemplate(textOf(*keys.templateName), where, ctx);
        if (!obj) return nullptr;
        // The copy bears the template's own name until here; the name given at the place of use
        // replaces it.
        if (!given.empty()) obj->setName(std::string(given));
    } else {
        obj = std::make_shared<SceneObject>(runtime_, std::string(given));
    }
    if (parent != nullptr) obj->setParent(parent, false);
    // Runs after the template was copied, so the fields given here override the template's, while
    // the components and children below are added to those it brought.
    applyObjectFields(keys, *obj, where, ctx);
    if (keys.components) addComponents(*keys.components, *obj, where, ctx);
    if (keys.children) {
        if (!keys.children->is_array()) {
            ctx.errors.push_back(where + ".children: expected a list of objects");
        } else {
            // Each child attaches itself through setParent, so the result is not needed; a child
            // that fails is left out and its siblings are still built.
            for (const JsonElement c : arrayOf(*keys.children)) buildObject(c, obj.get(), ctx);
        }
    }
    return obj;
}

// A key that is absent or has the wrong type leaves the object's value as it is, which for a
// template copy is the value from the template.
void SceneBuilder::applyObjectFields(const ObjectKeys& keys, SceneObject& o, const std::string& where, Context& ctx) {
    if (keys.tag) {
        if (keys.tag->is_string())
            o.setTag(std::string(textOf(*keys.tag)));
        else
            ctx.errors.push_back(where + ".tag: expected a string");
    }
    if (keys.active) {
        if (keys.active->is_bool())
            o.setActive(keys.active->get_bool().value_unsafe());
        else
            ctx.errors.push_back(where + ".active: expected true or false");
    }
    float v[3];
    if (keys.position) {
        if (readNumbers(*keys.position, v, 3))
            o.transform().setLocalPosition(Vec3(v[0], v[1], v[2]));
        else
            ctx.errors.push_back(where + ".position: expected [x, y, z]");
    }
    if (keys.rotation) {
        if (readNumbers(*keys.rotation, v, 3))
            o.transform().setLocalRotation(eulerDegrees(Vec3(v[0], v[1], v[2])));
        else
            ctx.errors.push_back(where + ".rotation: expected Euler angles in degrees [x, y, z]");
    }
    if (keys.scale) {
        if (readNumbers(*keys.scale, v, 3))
            o.transform().setLocalScale(Vec3(v[0], v[1], v[2]));
        else
            ctx.errors.push_back(where + ".scale: expected [x, y, z]");
    }
}

// A faulty entry is noted and skipped, and the rest of the list is still added.
void SceneBuilder::addComponents(JsonElement list, SceneObject& o, const std::string& where, Context& ctx) {
    if (!list.is_array()) {
        ctx.errors.push_back(where + ".components: expected a list of components");
        return;
    }
    for (const JsonElement c : arrayOf(list)) {
        const auto type = c.is_object() ? member(c, "type") : std::nullopt;
        if (!type || !type->is_string()) {
            ctx.errors.push_back(where + ".components: every component needs a \"type\" string");
            continue;
        }
        const TypeInfo* info = Registry::global().find(textOf(*type));
        if (info == nullptr) {
            ctx.errors.push_back(where + ": unknown component type \"" + std::string(textOf(*type)) + "\"");
            continue;
        }
        Component& comp = o.addComponent(*info);
        // References and events are only queued in ctx, because the objects they name may not
        // exist yet; resolve finishes them.
        reader_.read(comp, *info, c, where, ctx.errors, ctx.refs, ctx.events);
    }
}

SceneObject* SceneBuilder::findPath(const Context& ctx, std::string_view path) const {
    // "/A/B/C": each part names a root, then a child; empty parts are skipped.
    SceneObject* cur = nullptr;
    bool first = true;
    // Starts behind the leading '/'. For "/A/B" the parts are [1,2) and [3,4); from then becomes
    // 5, past the size of 4, and the loop ends.
    std::size_t from = 1;
    while (from <= path.size()) {
        const std::size_t to = std::min(path.find('/', from), path.size());
        const std::string_view part = path.substr(from, to - from);
        from = to + 1;
        if (part.empty()) continue;
        SceneObject* next = nullptr;
        if (first) {
            for (const auto& r : ctx.roots) {
                // Among roots or siblings of the same name the first one wins.
                if (r->name() == part) {
                    next = r.get();
                    break;
                }
            }
            first = false;
        } else {
            for (std::size_t c = 0; c < cur->childCount(); ++c) {
                if (cur->child(c)->name() == part) {
                    next = cur->child(c);
                    break;
                }
            }
        }
        if (next == nullptr) return nullptr;
        cur = next;
    }
    // Still nullptr when the path had no part at all, as with "" or "/", so callers treat such a
    // path as naming no object.
    return cur;
}

void SceneBuilder::resolve(Context& ctx) {
    for (auto& r : ctx.refs) {
        SceneObject* target = findPath(ctx, r.path);
        if (target == nullptr) {
            ctx.errors.push_back(r.where + ": the path \"" + std::string(r.path) + "\" names no object in this file");
        } else if (!r.slot.assign(target)) {
            // The object exists but the slot refused it, so the message names the type the slot
            // wants.
            ctx.errors.push_back(r.where + ": the object \"" + std::string(r.path) + "\" has no " + r.slot.targetType);
        }
    }
    for (auto& e : ctx.events) {
        std::size_t i = 0;
        for (const JsonElement b : arrayOf(e.bindings)) {
            // The index counts failed bindings too, so "[1]" is the second entry of the list in
            // the file, whatever became of the first.
            const std::string where = e.where + "[" + std::to_string(i++) + "]";
            if (auto binding = bind(b, where, ctx)) e.event->bindings.push_back(std::move(*binding));
        }
    }
}

std::optional<Event::Binding> SceneBuilder::bind(JsonElement b, const std::string& where, Context& ctx) {
    const auto targetKey = b.is_object() ? member(b, "target") : std::nullopt;
    const auto callKey = b.is_object() ? member(b, "call") : std::nullopt;
    if (!targetKey || !targetKey->is_string() || !callKey || !callKey->is_string()) {
        ctx.errors.push_back(where + ": a binding needs \"target\" (a path) and \"call\" (\"Type.Operation\")");
        return std::nullopt;
    }
    // An unknown key is reported but does not stop the binding.
    for (const auto field : objectOf(b)) {
        if (field.key != "target" && field.key != "call" && field.key != "arg") {
            ctx.errors.push_back(where + ": unknown key \"" + std::string(field.key) + "\" (only target, call, arg)");
        }
    }
    const std::string_view path = textOf(*targetKey);
    const std::string_view call = textOf(*callKey);
    const auto dot = call.find('.');
    SceneObject* target = findPath(ctx, path);
    // The type is the text before the first dot: "Door.Open" gives "Door" and, further down, the
    // operation "Open". Without a dot info stays nullptr, and the return for that case keeps dot +
    // 1 from being used.
    const TypeInfo* info = dot == std::string::npos ? nullptr : Registry::global().find(call.substr(0, dot));
    if (target == nullptr) {
        ctx.errors.push_back(where + ": the path \"" + std::string(path) + "\" names no object in this file");
        return std::nullopt;
    }
    if (info == nullptr) {
        ctx.errors.push_back(where + ": \"" + std::string(call) + "\" does not name a component type and operation");
        return std::nullopt;
    }
    const Operation* op = info->findOperation(call.substr(dot + 1));
    if (op == nullptr) {
        ctx.errors.push_back(where + ": " + info->name + " has no operation \"" + std::string(call.substr(dot + 1)) +
                             "\"");
        return std::nullopt;
    }
    Component* comp = componentOfType(*target, info);
    if (comp == nullptr) {
        ctx.errors.push_back(where + ": the object \"" + std::string(path) + "\" has no " + info->name);
        return std::nullopt;
    }
    // The component is held by handle rather than by pointer.
    Event::Binding binding{comp->handle(), op, {}};
    if (!readArgument(member(b, "arg"), op->argument, ctx, binding.argument)) {
        ctx.errors.push_back(where + ": " + std::string(call) + " takes " +
                             (op->argument == ArgKind::None
                                  ? std::string("no \"arg\"")
                                  : std::string("an \"arg\" of kind ") + argKindName(op->argument)));
        return std::nullopt;
    }
    return binding;
}

// out is written only when the argument fits, and the types are strict: nothing is converted from
// a string.
bool SceneBuilder::readArgument(std::optional<JsonElement> arg, ArgKind kind, const Context& ctx, ArgValue& out) const {
    switch (kind) {
        case ArgKind::None:
            // Any "arg" at all is refused here, even null, since a null value is still a present
            // key.
            return !arg;
        case ArgKind::Bool:
            if (!arg || !arg->is_bool()) return false;
            out = arg->get_bool().value_unsafe();
            return true;
        case ArgKind::Int:
            // Whole numbers only: 2 fits, 2.0 does not, as the parser keeps it as a floating-point
            // number. Float below takes both.
            if (!arg || !(arg->is_int64() || arg->is_uint64())) return false;
            out = arg->is_int64() ? static_cast<int>(arg->get_int64().value_unsafe())
                                  : static_cast<int>(arg->get_uint64().value_unsafe());
            return true;
        case ArgKind::Float:
            if (!arg || !arg->is_number()) return false;
            out = numberValue(*arg);
            return true;
        case ArgKind::String:
            if (!arg || !arg->is_string()) return false;
            out = std::string(textOf(*arg));
            return true;
        case ArgKind::Clip:
            if (!arg || !arg->is_string()) return false;
            out = AudioClip{std::string(textOf(*arg))};
            return true;
        case ArgKind::Object: {
            // The path is looked up in the same file as the binding's target, so it can work only
            // after the tree is built.
            SceneObject* o = arg && arg->is_string() ? findPath(ctx, textOf(*arg)) : nullptr;
            if (o == nullptr) return false;
            out = o->handle();
            return true;
        }
    }
    return false;
}

}  // namespace wh
