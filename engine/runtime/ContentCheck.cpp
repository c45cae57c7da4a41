/*
 * Reads the .json files directly inside the scenes and templates folders, builds their objects
 * through one SceneBuilder and gathers the problems as lines of text. The roots that come out of a
 * build are then walked twice, once for model files that do not load and once for pictures that
 * are not on disk. A file that cannot be read adds its error and the loop goes on to the next, so
 * one run covers both folders.
 */
#include "engine/runtime/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <typeindex>

#include "engine/render/ModelLibrary.h"
#include "engine/runtime/Engine.h"
#include "engine/scenefile/FieldPath.h"
#include "engine/scenefile/SceneBuilder.h"
#include "platform/drawing.h"
#include "platform/registry.h"

namespace wh {
namespace {

// Every model named below o must load; the error names the content file,
// the object and the model file.
void checkModels(const SceneObject& o, const std::string& label, ModelLibrary& models,
                 std::vector<std::string>& errors) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        const auto* model = dynamic_cast<const Model*>(&o.component(i));
        if (model == nullptr) continue;
        std::string error;
        // An empty name is reported here and never reaches the library, so the message says what
        // is missing instead of giving a load error.
        if (model->file.empty()) {
            errors.push_back(label + ": " + o.path() + ": Model.file: no model file named");
        } else if (models.load(model->file, error) == nullptr) {
            errors.push_back(label + ": " + o.path() + ": Model.file: " + error);
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) checkModels(*o.child(i), label, models, errors);
}

// Every picture named below o (any component's "picture" or "heldPicture"
// field) is a file in content/pictures; without it the window draws a plain panel.
void checkPictures(const SceneObject& o, const std::string& label, const std::filesystem::path& pictures,
                   std::vector<std::string>& errors) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.component(i);
        for (const char* name : {"picture", "heldPicture"}) {
            const FieldAccess field = readField(c, {name});
            // Naming no picture is allowed, unlike an empty Model.file: a component without the
            // field, or with empty text in it, is passed over.
            if (!field.found || field.text.empty()) continue;
            const std::filesystem::path file = pictures / (field.text + ".png");
            if (std::filesystem::is_regular_file(file)) continue;
            // The message uses the registered type name, or "?" when the registry does not hold
            // the type.
            const TypeInfo* type = Registry::global().find(std::type_index(typeid(c)));
            errors.push_back(label + ": " + o.path() + ": " + (type != nullptr ? type->name : "?") + "." + name +
                             ": no picture content/pictures/" + field.text + ".png");
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) checkPictures(*o.child(i), label, pictures, errors);
}

}  // namespace

std::vector<std::string> checkContent(Engine& engine) {
    namespace fs = std::filesystem;
    std::vector<std::string> errors;
    ModelLibrary models(engine.contentDir() / "models");
    TemplateShelf shelf;
    // Templates are asked for by bare name: "crate" is read from templates/crate.json and reported
    // as content/templates/crate.json.
    SceneBuilder builder(
        engine, engine.contentDir(), engine.materials(),
        [&](const std::string& name, std::string& err) {
            return ParsedFile::read(engine.contentDir() / "templates" / (name + ".json"),
                                    "content/templates/" + name + ".json", err);
        },
        shelf);
    for (const char* folder : {"scenes", "templates"}) {
        const fs::path dir = engine.contentDir() / folder;
        if (!fs::exists(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        }
        // A directory iterator promises no order, so sorting keeps the error lines in the same
        // order from run to run.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            const std::string label = std::string("content/") + folder + "/" + path.filename().string();
            std::string error;
            auto file = ParsedFile::read(path, label, error);
            if (!file) {
                errors.push_back(error);
                continue;
            }
            BuildResult built =
                std::string(folder) == "scenes" ? builder.buildScene(*file) : builder.buildTemplate(*file);
            // Build errors do not end the work on this file: the roots that were built are still
            // checked for models and pictures.
            errors.insert(errors.end(), built.errors.begin(), built.errors.end());
            for (const auto& root : built.roots) {
                checkModels(*root, label, models, errors);
                checkPictures(*root, label, engine.contentDir() / "pictures", errors);
            }
        }
    }
    return errors;
}

}  // namespace wh
