#pragma once
// Builds object trees from parsed scene and template files. The objects are
// not attached to the live tree: no component callback runs until the engine
// attaches them. Loading is strict; every fault becomes an error line that
// names the file, the object path and the field.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneFiles.h"
#include "engine/core/TemplateShelf.h"
#include "engine/scenefile/FieldReader.h"
#include "engine/scenefile/ParsedFile.h"
#include "platform/registry.h"

namespace wh {

class Runtime;
class SceneObject;

class SceneBuilder {
public:
    using TemplateSource = SceneFiles::TemplateSource;

    // The objects belong to runtime; fields are read as FieldReader reads them;
    // a template is built once and copied from the shelf for each use.
    SceneBuilder(Runtime& runtime, const std::filesystem::path& contentDir, const MaterialLibrary& materials,
                 TemplateSource templates, TemplateShelf& shelf);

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
    // Builds a template from its file and keeps it on the shelf; nullptr when the file cannot be read.
    const TemplateShelf::Kept* shelveTemplate(const std::string& name, const std::string& where, Context& ctx);
    void applyObjectFields(const ObjectKeys& keys, SceneObject& o, const std::string& where, Context& ctx);
    void addComponents(JsonElement list, SceneObject& o, const std::string& where, Context& ctx);
    // Sets the references and binds the events the file's objects named.
    void resolve(Context& ctx);
    // One binding of an event, or nothing after noting the fault in ctx.
    std::optional<Event::Binding> bind(JsonElement b, const std::string& where, Context& ctx);
    // The binding's "arg" as kind asks; false when it does not fit.
    bool readArgument(std::optional<JsonElement> arg, ArgKind kind, const Context& ctx, ArgValue& out) const;
    SceneObject* findPath(const Context& ctx, std::string_view path) const;

    Runtime& runtime_;
    TemplateSource templates_;
    TemplateShelf& shelf_;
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
