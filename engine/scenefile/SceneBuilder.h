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
    // A template file: one object.
    BuildResult buildTemplate(const ParsedFile& file);

private:
    // One file being built: a scene, or a template inside it.
    struct Context {
        std::string label;
        std::vector<std::shared_ptr<SceneObject>> roots;
        std::vector<PendingRef> refs;
        std::vector<PendingEvent> events;
        std::vector<std::string> errors;
        int depth = 0;
    };
    // The keys of one object description.
    struct ObjectKeys;

    std::shared_ptr<SceneObject> buildObject(JsonElement j, SceneObject* parent, const std::string& parentPath,
                                             Context& ctx);
    std::shared_ptr<SceneObject> spawnTemplate(std::string_view name, const std::string& where, Context& ctx);
    void applyObjectFields(const ObjectKeys& keys, SceneObject& o, const std::string& where, Context& ctx);
    void addComponents(JsonElement list, SceneObject& o, const std::string& where, Context& ctx);
    void resolve(Context& ctx);
    SceneObject* findPath(const Context& ctx, std::string_view path) const;

    Engine& engine_;
    TemplateSource templates_;
    FieldReader reader_;
};

}  // namespace wh
