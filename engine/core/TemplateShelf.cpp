#include "engine/core/TemplateShelf.h"

#include <utility>

#include "engine/core/FieldTape.h"
#include "platform/registry.h"

namespace wh {

namespace {

struct TreeCopy {
    // Original and copy, in tree order; a template holds a handful of objects, so a list is the quickest map.
    std::vector<std::pair<SceneObject*, SceneObject*>> order;

    // The objects and their components, fields still at their defaults: the
    // fields come once every object exists, as references may point anywhere in the tree.
    std::shared_ptr<SceneObject> shape(SceneObject& from, SceneObject* parent) {
        auto to = std::make_shared<SceneObject>(from.runtime(), from.name());
        if (parent != nullptr) to->setParent(parent, false);
        if (!from.tag().empty()) to->setTag(from.tag());
        if (!from.ownActive()) to->setActive(false);
        to->transform().setLocal(from.transform());
        for (std::size_t c = 0; c < from.componentCount(); ++c) to->addComponent(from.component(c).type());
        order.emplace_back(&from, to.get());
        for (std::size_t i = 0; i < from.childCount(); ++i) shape(*from.child(i), to.get());
        return to;
    }
};

}  // namespace

const TemplateShelf::Kept* TemplateShelf::find(const std::string& name) const {
    const auto it = kept_.find(name);
    return it != kept_.end() ? &it->second : nullptr;
}

const TemplateShelf::Kept& TemplateShelf::keep(const std::string& name, std::shared_ptr<SceneObject> original,
                                               std::vector<std::string> errors) {
    Kept& k = kept_[name];
    k.original = std::move(original);
    k.errors = std::move(errors);
    return k;
}

std::shared_ptr<SceneObject> TemplateShelf::copy(const Kept& kept) {
    if (!kept.original) return nullptr;
    TreeCopy tree;
    auto root = tree.shape(*kept.original, nullptr);
    FieldTape tape([&tree](SceneObject* o) {
        for (const auto& [from, to] : tree.order) {
            if (from == o) return to;
        }
        return o;
    });
    for (const auto& [from, to] : tree.order) {
        for (std::size_t c = 0; c < from->componentCount(); ++c) tape.copy(from->component(c), to->component(c));
    }
    return root;
}

}  // namespace wh
