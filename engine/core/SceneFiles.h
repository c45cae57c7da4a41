#pragma once
// How the object tree reads scene and template files and builds objects from
// them. scenefile/ does the work and the runtime plugs it in, so the tree
// knows no file format.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wh {

class ParsedFile;
class SceneObject;
class TemplateShelf;

struct BuildResult {
    std::vector<std::shared_ptr<SceneObject>> roots;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// A scene built a root object at a time, so that a background load can spread
// the work over frames and tell how far it is.
class SceneBuild {
public:
    virtual ~SceneBuild() = default;
    virtual bool buildNextRoot() = 0;  // false once every root is built
    virtual float built() const = 0;   // the share of the roots built, 0..1
    virtual BuildResult finish() = 0;
};

struct SceneFiles {
    // A template file by name, parsed once per run.
    using TemplateSource = std::function<std::shared_ptr<ParsedFile>(const std::string& name, std::string& error)>;
    // The templates a build uses are built once and kept on the shelf for the next use.
    using Build = std::function<BuildResult(const ParsedFile& file, TemplateSource templates, TemplateShelf& shelf)>;

    // Reads and parses one file; null, with error set, when it cannot.
    std::function<std::shared_ptr<ParsedFile>(const std::filesystem::path& path, std::string label, std::string& error)>
        read;
    // The objects of a scene file: { "objects": [ ... ] }.
    Build buildScene;
    // The one object of a template file.
    Build buildTemplate;
    // The objects of a scene file, a root at a time; the file outlives the build.
    std::function<std::unique_ptr<SceneBuild>(const ParsedFile& file, TemplateSource templates, TemplateShelf& shelf)>
        startScene;
};

}  // namespace wh
