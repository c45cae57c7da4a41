#pragma once
// The look component of a vehicle model: shows the stored tyres, spoiler,
// decal and paint colour whenever the model is activated, previews the garage's choice and
// stores a bought part.

#include <vector>

#include "game/vehicles/TyresModel.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class Qor_ModelUpdation : public Component {
public:
    static constexpr const char* kTypeName = "Qor_ModelUpdation";
    // The look component whose model was activated most recently.
    static Handle<Qor_ModelUpdation> instance;

    int playerID = 0;
    Color defaultColor;
    std::vector<TyresModel> tyres;
    std::vector<Handle<SceneObject>> spoilers;
    std::vector<Handle<SceneObject>> decals;
    int activeTyresID = 0;
    int activeSpoilerID = 0;
    int activeDecalsID = 0;

    template <class V>
    void fields(V& v) {
        v("playerID", playerID);
        v("defaultColor", defaultColor);
        v("tyres", tyres);
        v("spoilers", spoilers);
        v("decals", decals);
        v("activeTyresID", activeTyresID);
        v("activeSpoilerID", activeSpoilerID);
        v("activeDecalsID", activeDecalsID);
    }
    static void operations(OperationList<Qor_ModelUpdation>& op);

    void activated() override;

    // Apply the stored choice.
    void checkTyres();
    void checkSpoilers();
    void checkDecals();
    // Show the active id.
    void updateTyres();
    void updateSpoilers();
    void updateDecals();
    // Show the active id and store it as current and owned.
    void buyTyres();
    void buySpoilers();
    void buyDecals();

    // Whether the model can show an item, so that the garage charges only for
    // what can be fitted. Every wheel position must hold the tyre id.
    bool hasTyre(int id) const;
    bool hasSpoiler(int id) const;
    bool hasDecal(int id) const;

private:
    // Hides every item of a category, then shows item id. An id the model
    // does not have changes nothing and is logged.
    bool showTyres(int id, const char* why);
    bool showItem(std::vector<Handle<SceneObject>>& items, int id, const char* category, const char* why);
    // Applies a stored choice: absent key shows nothing of the category.
    void applyStored(std::vector<Handle<SceneObject>>& items, const char* currentPrefix, const char* category);
    void store(const char* currentPrefix, const char* ownedPrefix, int id);
    void reportMissing(const char* category, int index) const;
};

}  // namespace wh
