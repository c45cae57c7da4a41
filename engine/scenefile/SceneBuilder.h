#pragma once
// Builds object trees from parsed scene and template files. The objects are
// not attached to the live tree: no component callback runs until the engine
// attaches them. Loading is strict; every fault becomes an error line that
// names the file, the object path and the field.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scenefile/FieldReader.h"
#include "engine/scenefile/ParsedFile.h"

namespace wh {

class Engine;
class SceneObject;

struct BuildResult {
    std::vector<std::shared_ptr<SceneObject>> roots;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

class SceneBuilder {
public:
    using TemplateSource = std::function<std::shared_ptr<ParsedFile>(const std::string& name, std::string& error)>;

    SceneBuilder(Engine& engine, TemplateSource templates);

    // A scene file: { "objects": [ ... ] }.
    BuildResult buildScene(const ParsedFile& file);
    // The same, a root object at a time, so that a background load can spread
    // the work over frames and tell how far it is: startScene, buildNextRoot
    // until it returns false, then finishScene. The file outlives the build.
    void startScene(const ParsedFile& file);
    bool buildNextRoot();
    float sceneBuilt() const;  // the share of the roots built, 0..1
    BuildResult finishScene();
    // A template file: one object.
    BuildResult buildTemplate(const ParsedFile& file);

private:
    // One file being built: a scene, or a template inside it.
    struct Context {
        std::string label;
        std::string where;  // "label: /A/B", the object being built
        std::vector<std::shared_ptr<SceneObject>> roots;
        std::vector<PendingRef> refs;
        std::vector<PendingEvent> events;
        std::vector<std::string> errors;
        int depth = 0;
    };
    // The keys of one object description.
    struct ObjectKeys;

    std::shared_ptr<SceneObject> buildObject(JsonElement j, SceneObject* parent, Context& ctx);
    std::shared_ptr<SceneObject> spawnTemplate(std::string_view name, const std::string& where, Context& ctx);
    void applyObjectFields(const ObjectKeys& keys, SceneObject& o, const std::string& where, Context& ctx);
    void addComponents(JsonElement list, SceneObject& o, const std::string& where, Context& ctx);
    void resolve(Context& ctx);
    SceneObject* findPath(const Context& ctx, std::string_view path) const;

    Engine& engine_;
    TemplateSource templates_;
    FieldReader reader_;
    // The contexts of templates being built, one per depth, kept for the
    // next template at that depth with their lists' room.
    std::vector<std::unique_ptr<Context>> nested_;
    // The scene being built by startScene and its roots still to build.
    Context scene_;
    std::vector<JsonElement> rootsToBuild_;
    std::size_t nextRoot_ = 0;
};

}  // namespace wh
