/*
 * Walks the scene tree and keeps a pointer to each loaded model under its file name. The pointers
 * come from models_, so the shelf is emptied whenever the library is replaced; stock has to run
 * before find can return a model.
 */
#include "engine/window/ModelShelf.h"

#include <spdlog/spdlog.h>

#include "engine/runtime/Engine.h"

namespace wh {

void ModelShelf::stock(Engine& engine) {
    const std::filesystem::path dir = engine.contentDir() / "models";
    if (!models_ || modelsDir_ != dir) {
        modelsDir_ = dir;
        models_ = std::make_unique<ModelLibrary>(modelsDir_);
        shelf_.clear();
        reported_.clear();
        // Zero makes the new library start with a full walk, even if the tree itself has not
        // changed.
        generation_ = 0;
    }
    SceneService& scenes = engine.scenes();
    if (generation_ == scenes.generation()) return;
    generation_ = scenes.generation();
    for (std::size_t i = 0; i < scenes.rootCount(); ++i) {
        if (const SceneObject* r = scenes.root(i)) stockObject(*r);
    }
}

void ModelShelf::stockObject(const SceneObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const auto* m = dynamic_cast<const Model*>(&object.component(i));
        if (m == nullptr) continue;
        std::string error;
        // A file that failed is tried again on each later walk; reported_ only keeps the log from
        // repeating it.
        if (const ModelData* data = models_->load(m->file, error)) {
            shelf_.emplace(m->file, data);
        } else if (reported_.insert(object.path() + "|" + m->file).second) {
            spdlog::error("render: {}: Model.file: {}", object.path(), error);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (const SceneObject* child = object.child(i)) stockObject(*child);
    }
}

const ModelData* ModelShelf::find(const std::string& file) const {
    const auto it = shelf_.find(file);
    return it == shelf_.end() ? nullptr : it->second;
}

}  // namespace wh
