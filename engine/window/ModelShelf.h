#pragma once
// The model files the scene uses, read from content/models when the tree
// changes (a scene loads, objects are spawned), so that building a frame
// only looks them up. Every object counts, switched on or not: a ghost draws
// the parts of a source that is switched off. A file that cannot be read is
// logged once for each object that names it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/render/ModelLibrary.h"

namespace wh {

class Engine;
class SceneObject;

class ModelShelf {
public:
    // Reads what the tree holds that is not read yet; nothing while the tree is unchanged.
    void stock(Engine& engine);
    // The model of file when it was read, else nullptr.
    const ModelData* find(const std::string& file) const;

private:
    void stockObject(const SceneObject& object);

    std::unique_ptr<ModelLibrary> models_;
    std::filesystem::path modelsDir_;
    std::map<std::string, const ModelData*, std::less<>> shelf_;  // what was read, by file
    std::uint64_t generation_ = 0;                                // of the tree last stocked from; 0: none yet
    std::set<std::string> reported_;                              // faults already logged, by object and file
};

}  // namespace wh
