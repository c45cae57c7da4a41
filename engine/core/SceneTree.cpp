/*
 * Owns the root objects of the live scene, runs the component callbacks as objects appear, switch
 * or go, and swaps scenes. Structural changes call changed(), and the cached component lists are
 * rebuilt at the next query after that. Destruction has two steps: objects are marked at once,
 * then flushDestroyed runs their callbacks and unlinks them. Scene loads are requested by name and
 * carried out in processLoads, where the immediate and the background way both end in
 * replaceScene. Callbacks may change the tree at nearly any point, so loops that run them work on
 * copies and check the state again.
 */
#include "engine/core/SceneTree.h"

#include <algorithm>
#include <bit>
#include <filesystem>

#include "engine/core/GameClock.h"
#include "engine/core/ObjectAccess.h"
#include "engine/core/Scheduler.h"
#include "platform/log.h"

namespace wh {

// A background load moves through parse -> build -> ready over three frames,
// a third of the scene's root objects built in each, and activates once allowed.
class SceneTree::AsyncLoad final : public SceneLoad {
public:
    // A load moves forward through these. fail() jumps straight to Done, so isDone() holds for a
    // failed load too and failed() tells the two apart.
    enum class Stage { Parse, Build, Ready, Done };

    explicit AsyncLoad(std::string name) : name_(std::move(name)) {}
    const std::string& sceneName() const override { return name_; }
    float progress() const override { return progress_; }
    bool isDone() const override { return stage == Stage::Done; }
    bool failed() const override { return failed_; }
    bool allowActivation() const override { return allow_; }
    void setAllowActivation(bool allow) override { allow_ = allow; }

    void fail() {
        failed_ = true;
        stage = Stage::Done;
    }

    Stage stage = Stage::Parse;
    float progress_ = 0.0F;
    // Held while the builder reads from it; buildStep drops the builder first, then the file.
    std::shared_ptr<ParsedFile> file;
    std::unique_ptr<SceneBuild> builder;  // while building, a share of the roots a frame
    int buildSteps = 0;
    // The finished roots, outside the tree until activation is allowed; no component callback has
    // been run for them by the tree yet.
    std::vector<std::shared_ptr<SceneObject>> built;

private:
    std::string name_;
    bool allow_ = true;
    bool failed_ = false;
};

SceneTree::SceneTree(TreeParts parts) : parts_(std::move(parts)) {}

SceneTree::~SceneTree() { destroyAll(); }

void SceneTree::destroyAll() {
    // Components see their destruction as on any scene change.
    auto all = roots_;
    // Every root is marked before the first callback runs, so a callback in one root already sees
    // the others as going. The loops use a copy because callbacks may change roots_.
    for (auto& r : all) markDestroying(*r);
    for (auto& r : all) runDestroyCallbacks(*r);
    roots_.clear();
}

namespace {

// A name too long for the system is no scene: asked without throwing.
bool sceneFileExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

bool SceneTree::sceneExists(std::string_view name) const {
    // The name must be one plain path part: an empty name, a slash or two dots in a row is refused
    // before the disk is asked, so "../x" does not reach outside the scenes folder. The empty name
    // being refused also lets pendingImmediate_ use it for "no load".
    return !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           sceneFileExists(parts_.contentDir / "scenes" / (std::string(name) + ".json"));
}

bool SceneTree::isLive(const SceneObject& object) const {
    const SceneObject* o = &object;
    while (o->parent() != nullptr) o = o->parent();
    // Only the topmost object carries the attached flag, so the answer for a child is that of its
    // root. Active switches play no part.
    return ObjectAccess::attached(*o);
}

namespace {
// Appends a copy of list to copies for the length of a scope, then drops it.
template <class T>
class ScopedCopy {
public:
    // Nested scopes share one vector as a stack. If an outer refresh holds entries 0 to 2 and a
    // callback starts another over two components, that one takes 3 and 4 and cuts the vector back
    // to 3 when it ends. Scopes must therefore end in the reverse order of their making.
    ScopedCopy(std::vector<std::shared_ptr<T>>& copies, const std::vector<std::shared_ptr<T>>& list)
        : copies_(copies), from_(copies.size()) {
        copies_.insert(copies_.end(), list.begin(), list.end());
        to_ = copies_.size();
    }
    // Drops the references too, which may free an element that a callback removed meanwhile.
    ~ScopedCopy() { copies_.resize(from_); }
    ScopedCopy(const ScopedCopy&) = delete;
    ScopedCopy& operator=(const ScopedCopy&) = delete;

    std::size_t size() const { return to_ - from_; }
    // The copies may move while callbacks add their own; the element stays.
    T* operator[](std::size_t i) const { return copies_[from_ + i].get(); }

private:
    std::vector<std::shared_ptr<T>>& copies_;
    std::size_t from_;
    std::size_t to_;
};
}  // namespace

// Brings the activity of the object's components into line with its state, then does the same for
// its children. Anything that changes whether an object is live must end here, or its components
// miss their callbacks.
void SceneTree::refresh(SceneObject& object) {
    changed();
    // A callback may drop the last other reference to the object while this runs.
    auto keep = object.shared_from_this();
    // Asked again after each callback, as one may switch off, move or destroy the object. When the
    // answer no longer matches live, this pass is out of date and stops.
    auto liveNow = [&] { return isLive(object) && object.live() && !object.destroying(); };
    const bool live = liveNow();
    {
        const ScopedCopy<Component> components(componentCopies_, ObjectAccess::components(object));
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i];
            if (live && !ObjectAccess::activeNow(*c)) {
                if (!ObjectAccess::wasCreated(*c)) {
                    // Set before the call, so that a refresh started from within created() does
                    // not create the component a second time.
                    ObjectAccess::wasCreated(*c) = true;
                    c->created();
                    if (!liveNow()) return;  // created() switched the object off; that refresh did the rest
                }
                ObjectAccess::activeNow(*c) = true;
                c->activated();
                if (!liveNow()) return;
            } else if (!live && ObjectAccess::activeNow(*c)) {
                // Cleared before the callback, so a nested refresh does not deactivate the
                // component again. Its routines are stopped before deactivated() runs.
                ObjectAccess::activeNow(*c) = false;
                parts_.scheduler.stopRoutines(*c);
                c->deactivated();
                if (liveNow()) return;
            }
        }
    }
    const ScopedCopy<SceneObject> children(childCopies_, ObjectAccess::children(object));
    for (std::size_t i = 0; i < children.size(); ++i) {
        SceneObject* ch = children[i];
        // A callback may have moved a child elsewhere since the copy was made; setParent refreshes
        // it in its new place. Children are visited for a dead object as well, since theirs is the
        // activity that has to end with it.
        if (ObjectAccess::parent(*ch) == &object) refresh(*ch);
    }
}

// Making an object a root runs no callbacks: the caller calls refresh once everything is in place.
// The object must already be out of its old parent's child list, as setParent sees to; only the
// object's own link is cleared here.
void SceneTree::attach(const std::shared_ptr<SceneObject>& object, SceneObject* parent) {
    changed();
    if (parent != nullptr) {
        object->setParent(parent, false);
        return;
    }
    if (ObjectAccess::parent(*object) != nullptr) {
        ObjectAccess::parent(*object) = nullptr;
        ObjectAccess::parentChanged(*object);
    }
    ObjectAccess::attached(*object) = true;
    roots_.push_back(object);
}

// The caller must hold a reference. Erasing the list entry may drop the tree's last one, and the
// object is still written to afterwards. An object with neither parent nor attached flag is left
// as it is.
void SceneTree::detachFromParent(SceneObject& object) {
    changed();
    if (SceneObject* p = ObjectAccess::parent(object)) {
        std::erase_if(ObjectAccess::children(*p),
                      [&](const std::shared_ptr<SceneObject>& c) { return c.get() == &object; });
        ObjectAccess::parent(object) = nullptr;
        ObjectAccess::parentChanged(object);
    } else if (ObjectAccess::attached(object)) {
        std::erase_if(roots_, [&](const std::shared_ptr<SceneObject>& r) { return r.get() == &object; });
        ObjectAccess::attached(object) = false;
    }
}

SceneObject* SceneTree::root(std::size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }

namespace {
bool visitActive(SceneObject& o, const std::function<bool(SceneObject&)>& visit) {
    // True means "go on": an inactive or dying object hides its subtree but does not end the walk
    // over its siblings. False from visit ends the whole walk.
    if (!o.ownActive() || o.destroying()) return true;
    if (!visit(o)) return false;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (!visitActive(*o.child(i), visit)) return false;
    }
    return true;
}

void collect(SceneObject& o, std::vector<Component*>& out) {
    if (!o.ownActive() || o.destroying()) return;
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.component(i);
        // A component of an active object can still be waiting for its activation, so its own flag
        // decides. Parents come before children, which gives the cached lists their order.
        if (c.activeNow()) out.push_back(&c);
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}
}  // namespace

void SceneTree::forEachActive(const std::function<bool(SceneObject&)>& visit) {
    // Copied because visit may add or remove roots.
    const auto roots = roots_;
    for (const auto& r : roots) {
        if (!visitActive(*r, visit)) return;
    }
}

void SceneTree::refreshLists() {
    // The lists hold raw pointers, valid only while the generation stands still. A change to the
    // tree that skipped changed() would leave freed components in them.
    if (cachedGeneration_ == generation_) return;
    liveCache_.clear();
    for (const auto& r : roots_) collect(*r, liveCache_);
    firstFramePending_.clear();
    for (auto& list : hookLists_) list.clear();
    for (Component* c : liveCache_) {
        if (!ObjectAccess::firstFrameDone(*c)) firstFramePending_.push_back(c);
        for (std::size_t h = 0; h < hookLists_.size(); ++h) {
            // The type's hooks are a bit mask with one list per bit: a mask of 5 (binary 101) puts
            // the component into lists 0 and 2.
            if ((c->type().hooks & (1U << h)) != 0) hookLists_[h].push_back(c);
        }
    }
    // Emptied here but filled on demand, by liveOfType and firstTagged.
    byType_.clear();
    byTag_.clear();
    cachedGeneration_ = generation_;
}

void SceneTree::collectComponents(FrameHook hook, std::vector<Component*>& out) {
    refreshLists();
    // The hook must have exactly one bit set, whose position is the list index: a value of 4 has
    // two trailing zeros and picks list 2.
    const auto& list = hookLists_[static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hook)))];
    // Copied out, so the caller can run callbacks that make the cached list be rebuilt.
    out.assign(list.begin(), list.end());
}

void SceneTree::collectComponents(std::vector<Component*>& out) {
    refreshLists();
    out.assign(liveCache_.begin(), liveCache_.end());
}

void SceneTree::collectFirstFrames(std::vector<Component*>& out) {
    refreshLists();
    // Lists are rebuilt only after a change of the tree, so components that have had their first
    // frame since then are taken out here.
    std::erase_if(firstFramePending_, [](const Component* c) { return ObjectAccess::firstFrameDone(*c); });
    out.assign(firstFramePending_.begin(), firstFramePending_.end());
}

// Matches the exact type by the address of its TypeInfo, and keeps an empty result as well. The
// reference returned is good until the next rebuild, so a caller that changes the tree while
// looping needs a copy.
const std::vector<Component*>& SceneTree::liveOfType(const TypeInfo& type) {
    refreshLists();
    auto [it, added] = byType_.try_emplace(&type);
    if (added) {
        for (Component* c : liveCache_) {
            if (&c->type() == &type) it->second.push_back(c);
        }
    }
    return it->second;
}

SceneObject* SceneTree::firstTagged(std::string_view tag) {
    refreshLists();
    if (auto it = byTag_.find(tag); it != byTag_.end()) return it->second;
    SceneObject* found = nullptr;
    forEachActive([&](SceneObject& o) {
        if (o.tag() == tag) found = &o;
        return found == nullptr;
    });
    // A miss is stored as null, so asking again for an unused tag does not walk the tree until
    // something changes.
    byTag_.emplace(std::string(tag), found);
    return found;
}

// Walks the tree on each call and gives the first match, parents before children. Objects under an
// inactive one are not found, unlike with findByPath.
SceneObject* SceneTree::find(std::string_view name) {
    SceneObject* found = nullptr;
    forEachActive([&](SceneObject& o) {
        if (o.name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

// Looks from the roots down and also finds inactive objects. Empty parts are skipped, so "/A//B/"
// means the same as "/A/B", and "/" alone gives null. The first object with a matching name is
// taken without going back: if two roots are named A, "/A/B" searches only the first.
SceneObject* SceneTree::findByPath(std::string_view path) {
    if (path.empty() || path[0] != '/') return nullptr;
    SceneObject* cur = nullptr;
    std::size_t start = 1;
    bool first = true;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        SceneObject* next = nullptr;
        // The first part is matched against the roots, so cur is set whenever the other branch
        // uses it.
        if (first) {
            for (const auto& r : roots_) {
                if (r->name() == part && !r->destroying()) {
                    next = r.get();
                    break;
                }
            }
        } else {
            for (std::size_t i = 0; i < cur->childCount(); ++i) {
                if (cur->child(i)->name() == part && !cur->child(i)->destroying()) {
                    next = cur->child(i);
                    break;
                }
            }
        }
        first = false;
        cur = next;
        if (cur == nullptr) return nullptr;
    }
    return cur;
}

SceneObject& SceneTree::createObject(std::string name, SceneObject* parent) {
    auto o = std::make_shared<SceneObject>(parts_.runtime, std::move(name));
    attach(o, parent);
    refresh(*o);
    return *o;
}

void SceneTree::keepAcrossLoads(SceneObject& object) {
    // Only roots survive a load, so a child moves to the root first.
    if (object.parent() != nullptr) object.setParent(nullptr, true);
    ObjectAccess::keepAcrossLoads(object) = true;
}

// The first use builds the template and shelves it; later ones copy the shelved original. A failed
// build is shelved too, so it is not repeated, but its errors are logged at each spawn. A file
// that cannot be read is not shelved, and the next spawn tries it again.
SceneObject* SceneTree::spawn(const TemplateRef& templ, Vec3 position, Quat rotation, SceneObject* parent) {
    const TemplateShelf::Kept* kept = shelf_.find(templ.name);
    if (kept == nullptr) {
        std::string error;
        auto file = templateFile(templ.name, error);
        if (!file) {
            logError("cannot spawn template \"" + templ.name + "\": " + error);
            return nullptr;
        }
        BuildResult built = parts_.files.buildTemplate(*file, templateSource(), shelf_);
        kept = &shelf_.keep(templ.name, built.roots.empty() ? nullptr : built.roots.front(), std::move(built.errors));
    }
    if (!kept->errors.empty() || !kept->original) {
        for (const auto& e : kept->errors) logError(e);
        return nullptr;
    }
    auto obj = TemplateShelf::copy(*kept);
    if (parent != nullptr) {
        obj->setParent(parent, false);
    } else {
        attach(obj, nullptr);
    }
    obj->transform().setPosition(position);
    obj->transform().setRotation(rotation);
    refresh(*obj);
    return obj.get();
}

// Successful parses are kept by name and outlast scene loads, unlike the built objects on shelf_.
// Failures are not kept. The name must be one plain path part, as in sceneExists.
std::shared_ptr<ParsedFile> SceneTree::templateFile(const std::string& name, std::string& error) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        error = "not a template name";
        return nullptr;
    }
    auto file = parts_.files.read(parts_.contentDir / "templates" / (name + ".json"),
                                  "content/templates/" + name + ".json", error);
    if (file) templates_[name] = file;
    return file;
}

SceneFiles::TemplateSource SceneTree::templateSource() {
    // Captures this, so the function must not be used after the tree is gone.
    return [this](const std::string& name, std::string& error) { return templateFile(name, error); };
}

// Marks the whole subtree at once: searches skip it from here on, though its callbacks run later.
void SceneTree::markDestroying(SceneObject& object) {
    changed();
    ObjectAccess::destroying(object) = true;
    for (const auto& c : ObjectAccess::children(object)) markDestroying(*c);
}

void SceneTree::destroy(SceneObject& object, float delaySeconds) {
    // Keeps an object from being queued twice. It also covers a child of a destroyed parent, which
    // is marked already and goes with that parent.
    if (object.destroying()) return;
    if (delaySeconds > 0.0F) {
        // A handle does not keep the object alive, so it may go earlier for another reason;
        // runDelayedDestroys then drops the entry.
        timedDestroys_.push_back({object.handle(), parts_.clock.time() + delaySeconds});
        return;
    }
    markDestroying(object);
    // The queue's reference keeps the object until the flush, so code still running on it can
    // finish.
    destroyQueue_.push_back(object.shared_from_this());
}

void SceneTree::runDelayedDestroys(double now) {
    auto due = timedDestroys_;
    // Due entries leave the list before their objects are destroyed. With now at 5, an entry due
    // at 5 goes and one due at 5.1 stays; entries whose object is gone are dropped whatever their
    // time.
    std::erase_if(timedDestroys_, [now](const TimedDestroy& t) { return t.due <= now || t.object.empty(); });
    for (auto& t : due) {
        if (t.due <= now) {
            if (SceneObject* o = t.object.get()) destroy(*o, 0.0F);
        }
    }
}

// Goes from the parent down. All components of one object are deactivated before the first
// destroyed() runs, so destroyed() finds its neighbours still there but inactive. A component that
// was not created gets no destroyed() call.
void SceneTree::runDestroyCallbacks(SceneObject& object) {
    {
        const ScopedCopy<Component> components(componentCopies_, ObjectAccess::components(object));
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i];
            if (ObjectAccess::activeNow(*c)) {
                ObjectAccess::activeNow(*c) = false;
                parts_.scheduler.stopRoutines(*c);
                c->deactivated();
            }
        }
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (ObjectAccess::wasCreated(*components[i])) components[i]->destroyed();
        }
    }
    const ScopedCopy<SceneObject> children(childCopies_, ObjectAccess::children(object));
    for (std::size_t i = 0; i < children.size(); ++i) runDestroyCallbacks(*children[i]);
}

void SceneTree::destroyNow(const std::shared_ptr<SceneObject>& object) {
    runDestroyCallbacks(*object);
    // Detached after the callbacks, so that they still see the object's parent and place in the
    // tree.
    detachFromParent(*object);
}

void SceneTree::flushDestroyed() {
    if (destroyQueue_.empty()) return;
    // Told first, before callbacks run and objects are freed.
    if (PhysicsWorld* physics = parts_.physics) physics->forget(*this);
    // Callbacks may destroy more; those go in the same flush.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Copied out of the queue, since a callback that destroys something may make the vector
        // grow and move its elements.
        auto keep = destroyQueue_[i];
        destroyNow(keep);
    }
    destroyQueue_.clear();
}

void SceneTree::loadScene(std::string_view name) {
    if (!sceneExists(name)) {
        logError("there is no scene named \"" + std::string(name) + "\" (content/scenes/" + std::string(name) +
                 ".json); the current scene stays");
        return;
    }
    // Only noted here and carried out by processLoads, so the scene is not torn down under the
    // caller. A second request before then replaces the first.
    pendingImmediate_ = std::string(name);
}

std::shared_ptr<SceneLoad> SceneTree::loadSceneAsync(std::string_view name) {
    for (const auto& l : asyncLoads_) {
        // Callers asking for the same scene share one load, including its activation switch. A
        // finished load does not count, so the scene can be loaded again.
        if (l->sceneName() == name && !l->isDone()) return l;
    }
    auto load = std::make_shared<AsyncLoad>(std::string(name));
    if (!sceneExists(name)) {
        logError("there is no scene named \"" + std::string(name) + "\" (content/scenes/" + std::string(name) +
                 ".json); the current scene stays");
        // The caller gets a load that is already done and failed, not null. It does not join the
        // queue.
        load->fail();
        return load;
    }
    asyncLoads_.push_back(load);
    return load;
}

std::shared_ptr<SceneLoad> SceneTree::pendingLoad() const {
    for (const auto& l : asyncLoads_) {
        if (!l->isDone()) return l;
    }
    return nullptr;
}

bool SceneTree::loadNow(std::string_view name) {
    if (!sceneExists(name)) {
        logError("there is no scene named \"" + std::string(name) + "\"; the current scene stays");
        return false;
    }
    const std::string label = "content/scenes/" + std::string(name) + ".json";
    std::string error;
    // Reading and building are both finished before replaceScene touches the tree, so a failure in
    // either leaves the running scene in place.
    auto file = parts_.files.read(parts_.contentDir / "scenes" / (std::string(name) + ".json"), label, error);
    if (!file) {
        logError(error + "; the current scene stays");
        return false;
    }
    // The built templates go even if the build below fails; spawn then builds what it needs again
    // from the files in templates_.
    shelf_.clear();
    BuildResult built = parts_.files.buildScene(*file, templateSource(), shelf_);
    if (!built.ok()) {
        for (const auto& e : built.errors) logError(e);
        logError("scene \"" + std::string(name) + "\" not loaded; the current scene stays");
        return false;
    }
    replaceScene(built.roots, std::string(name));
    return true;
}

void SceneTree::replaceScene(const std::vector<std::shared_ptr<SceneObject>>& roots, const std::string& name) {
    // Collected first because destroyNow erases from roots_ as it goes.
    std::vector<std::shared_ptr<SceneObject>> leaving;
    for (const auto& r : roots_) {
        if (!ObjectAccess::keepAcrossLoads(*r)) leaving.push_back(r);
    }
    for (const auto& r : leaving) markDestroying(*r);
    if (PhysicsWorld* physics = parts_.physics) physics->forget(*this);
    // This also clears the root's attached flag, by which the filter below finds the queued
    // objects that left with it.
    for (const auto& r : leaving) destroyNow(r);
    // Destroys queued in the leaving scene went with it; the flush at the end
    // of the frame must not reach them once their parents are freed.
    std::erase_if(destroyQueue_, [this](const std::shared_ptr<SceneObject>& o) { return !isLive(*o); });
    timedDestroys_.clear();
    // Set before the new objects are refreshed, so their created() already sees the new scene's
    // name and frame.
    activeScene_ = name;
    loadedAtFrame_ = parts_.clock.frameCount();
    logInfo("scene " + name);
    // Every root is attached before the first is refreshed, so created() in one root can find
    // objects in another.
    for (const auto& r : roots) attach(r, nullptr);
    for (const auto& r : roots) {
        // A callback of an earlier root may have destroyed this one or given it a parent; it is
        // then no longer a root to refresh here.
        if (ObjectAccess::attached(*r)) refresh(*r);
    }
}

// A third of a background load's root objects a frame, so that its progress
// rises as the work is done, from parsed to ready at 0.9; true once it is ready.
bool SceneTree::buildStep(AsyncLoad& load) {
    // Example with three steps and seven roots: the first step aims at 0.33 and stops after three
    // roots (0.43), the second aims at 0.67 and stops after five (0.71), and the third builds the
    // last two.
    const float share = static_cast<float>(++load.buildSteps) / static_cast<float>(kBuildSteps);
    bool more = true;
    while (more && load.builder->built() < share) more = load.builder->buildNextRoot();
    // A scene without roots gives false from buildNextRoot at once and goes straight on to
    // finish().
    if (more && load.builder->built() < 1.0F) {
        load.progress_ = kParsedProgress + (kReadyProgress - kParsedProgress) * load.builder->built();
        return false;
    }
    BuildResult built = load.builder->finish();
    load.builder.reset();
    load.file.reset();
    if (!built.ok()) {
        for (const auto& e : built.errors) logError(e);
        logError("scene \"" + load.sceneName() + "\" not loaded; the current scene stays");
        load.fail();
        // The load is the front of the queue here. The reference stays good after the pop because
        // processLoads holds its own pointer.
        asyncLoads_.pop_front();
        return false;
    }
    load.built = std::move(built.roots);
    load.stage = AsyncLoad::Stage::Ready;
    load.progress_ = kReadyProgress;
    return true;
}

void SceneTree::processLoads() {
    // An immediate load goes before the background ones and takes this call for itself; they go on
    // at the next.
    if (!pendingImmediate_.empty()) {
        // Emptied before loading, so a loadScene call from a callback of the new scene is kept for
        // the next round.
        const std::string name = std::exchange(pendingImmediate_, {});
        loadNow(name);
        return;
    }
    if (asyncLoads_.empty()) return;
    // Only the front load is worked on. While it waits for its activation to be allowed, those
    // behind it wait too.
    auto load = asyncLoads_.front();
    switch (load->stage) {
        case AsyncLoad::Stage::Parse: {
            std::string error;
            load->file = parts_.files.read(parts_.contentDir / "scenes" / (load->sceneName() + ".json"),
                                           "content/scenes/" + load->sceneName() + ".json", error);
            if (!load->file) {
                logError(error + "; the current scene stays");
                load->fail();
                asyncLoads_.pop_front();
                return;
            }
            load->stage = AsyncLoad::Stage::Build;
            shelf_.clear();
            load->builder = parts_.files.startScene(*load->file, templateSource(), shelf_);
            load->progress_ = kParsedProgress;
        }
            // The first share of roots is built in the same call that parsed the file.
            [[fallthrough]];
        case AsyncLoad::Stage::Build:
            if (!buildStep(*load)) return;
            [[fallthrough]];
        case AsyncLoad::Stage::Ready:
            // Reached again on each call until activation is allowed; the built roots wait in the
            // load meanwhile.
            if (!load->allowActivation()) return;
            // Taken off the queue before the callbacks of the new scene run, so a background load
            // they request for the same name is a new one. This load reports done only after those
            // callbacks.
            asyncLoads_.pop_front();
            replaceScene(load->built, load->sceneName());
            load->progress_ = 1.0F;
            load->stage = AsyncLoad::Stage::Done;
            return;
        case AsyncLoad::Stage::Done:
            asyncLoads_.pop_front();
            return;
    }
}

// Tells the components on the trigger's own object, not those of other.
void SceneTree::dispatchTrigger(Collider& trigger, Collider& other, TriggerPhase phase) {
    SceneObject& o = trigger.object();
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.component(i);
        // Checked for each component in turn, because a handler that ran just before may have
        // switched off or destroyed the object. The component count is read again each time for
        // the same reason.
        if (!ObjectAccess::activeNow(c) || !c.activeAndAlive()) continue;
        switch (phase) {
            case TriggerPhase::Enter:
                c.triggerEnter(other);
                break;
            case TriggerPhase::Stay:
                c.triggerStay(other);
                break;
            case TriggerPhase::Leave:
                c.triggerLeave(other);
                break;
        }
        if (i >= o.componentCount()) break;
    }
}

}  // namespace wh
