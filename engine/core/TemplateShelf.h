#pragma once
// Templates built once per scene load and copied for each use: a town spawns
// the same tree, lamp and house hundreds of times, and copying a built object
// tree costs a fraction of building it again from its parsed file. The shelf
// is emptied when a scene load starts, so each scene builds from the files.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wh {

class SceneObject;

class TemplateShelf {
public:
    struct Kept {
        std::shared_ptr<SceneObject> original;  // never attached; null when the build failed
        std::vector<std::string> errors;        // the build's own, repeated at each use
    };

    // The template kept under name, or nullptr.
    const Kept* find(const std::string& name) const;
    // Keeps a template just built (it must stay as built: hand out copies).
    const Kept& keep(const std::string& name, std::shared_ptr<SceneObject> original, std::vector<std::string> errors);
    void clear() { kept_.clear(); }

    // A copy of the kept template's objects, outside the live tree like a new build.
    static std::shared_ptr<SceneObject> copy(const Kept& kept);

private:
    std::map<std::string, Kept, std::less<>> kept_;
};

}  // namespace wh
