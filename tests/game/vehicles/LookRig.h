#pragma once
// A vehicle model built in code, with its look component, for the vehicle tests.

#include <string>
#include <vector>

#include "game/vehicles/Qor_ModelUpdation.h"
#include "platform/fields.h"
#include "support/TestEngine.h"

namespace wh::test {

// A model with two wheel positions of three tyres each, three spoilers and
// three decals. Every item starts shown, so that hiding is visible. The model
// is built inactive; activating it runs the look component's activation.
struct ModelRig {
    SceneObject* root = nullptr;
    Qor_ModelUpdation* look = nullptr;
    std::vector<std::vector<SceneObject*>> wheels;  // [wheel][tyre]
    std::vector<SceneObject*> spoilers;
    std::vector<SceneObject*> decals;

    // Shown items of a list, by index.
    static std::vector<int> shown(const std::vector<SceneObject*>& items) {
        std::vector<int> out;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]->ownActive()) out.push_back(static_cast<int>(i));
        }
        return out;
    }
    std::vector<int> shownTyres(std::size_t wheel) const { return shown(wheels[wheel]); }
    std::vector<int> shownSpoilers() const { return shown(spoilers); }
    std::vector<int> shownDecals() const { return shown(decals); }
};

inline ModelRig makeModel(TestEngine& t, const std::string& name, int playerID, SceneObject* parent = nullptr,
                          int items = 3) {
    ModelRig r;
    r.root = &t.object(name, parent);
    r.root->setActive(false);
    r.look = &r.root->addComponent<Qor_ModelUpdation>();
    r.look->playerID = playerID;
    r.look->defaultColor = Color{0.9F, 0.1F, 0.1F, 1.0F};
    for (const char* wheel : {"FrontWheel", "RearWheel"}) {
        SceneObject& w = t.object(wheel, r.root);
        TyresModel model;
        model.name = wheel;
        std::vector<SceneObject*> tyres;
        for (int i = 0; i < items; ++i) {
            SceneObject& tyre = t.object("Tyre" + std::to_string(i), &w);
            tyres.push_back(&tyre);
            model.Models.push_back(tyre.handle());
        }
        r.wheels.push_back(tyres);
        r.look->tyres.push_back(model);
    }
    for (int i = 0; i < items; ++i) {
        r.spoilers.push_back(&t.object("Spoiler" + std::to_string(i), r.root));
        r.look->spoilers.push_back(r.spoilers.back()->handle());
        r.decals.push_back(&t.object("Decal" + std::to_string(i), r.root));
        r.look->decals.push_back(r.decals.back()->handle());
    }
    return r;
}

}  // namespace wh::test
