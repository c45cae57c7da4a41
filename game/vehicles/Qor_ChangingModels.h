#pragma once
// The garage panel of the vehicle selection scene: paint colours, tyres,
// spoilers and decals for the shown vehicle, previewed at once and bought
// for 100 coins each; leaving puts the stored look back over any preview.

#include <string>
#include <vector>

#include "game/common/RefCheck.h"
#include "game/vehicles/playerStats.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class Qor_ModelUpdation;

class Qor_ChangingModels : public Component {
public:
    static constexpr const char* kTypeName = "Qor_ChangingModels";

    Handle<Image> defaultColor;
    std::vector<Color> allColors;  // entry 0 becomes the shown vehicle's default colour on opening
    std::vector<Handle<SceneObject>> UI_ColorsObj;
    std::vector<playerStats> Players;  // indexed by the selection screen's Current_
    std::vector<Handle<SceneObject>> UI_of_Tyres;
    std::vector<Handle<SceneObject>> UI_of_Spoilers;
    std::vector<Handle<SceneObject>> Decals_UI;
    Handle<SceneObject> Purchasing_successful;
    Handle<SceneObject> No_Cash;
    Handle<SceneObject> buy_button_of_colors;
    Handle<SceneObject> buyTyresBtn;
    Handle<SceneObject> buySpoilerBtn;
    Handle<SceneObject> buyDecalsBtn;
    Handle<SceneObject> colorBar;
    Handle<SceneObject> tyreBar;
    Handle<SceneObject> cameraColorPosition;
    Handle<SceneObject> cameraTyrePosition;
    Handle<SceneObject> cameraSpoilerPosition;
    Handle<SceneObject> cameraDecalsPosition;
    bool colorPosition = false;
    bool tyrePosition = false;
    bool spoilerPosition = false;
    bool decalsPosition = false;
    int activeColorID = 0;

    template <class V>
    void fields(V& v) {
        v("defaultColor", defaultColor);
        v("allColors", allColors);
        v("UI_ColorsObj", UI_ColorsObj);
        v("Players", Players);
        v("UI_of_Tyres", UI_of_Tyres);
        v("UI_of_Spoilers", UI_of_Spoilers);
        v("Decals_UI", Decals_UI);
        v("Purchasing_successful", Purchasing_successful);
        v("No_Cash", No_Cash);
        v("buy_button_of_colors", buy_button_of_colors);
        v("buyTyresBtn", buyTyresBtn);
        v("buySpoilerBtn", buySpoilerBtn);
        v("buyDecalsBtn", buyDecalsBtn);
        v("colorBar", colorBar);
        v("tyreBar", tyreBar);
        v("cameraColorPosition", cameraColorPosition);
        v("cameraTyrePosition", cameraTyrePosition);
        v("cameraSpoilerPosition", cameraSpoilerPosition);
        v("cameraDecalsPosition", cameraDecalsPosition);
        v("colorPosition", colorPosition);
        v("tyrePosition", tyrePosition);
        v("spoilerPosition", spoilerPosition);
        v("decalsPosition", decalsPosition);
        v("activeColorID", activeColorID);
    }
    static void operations(OperationList<Qor_ChangingModels>& op);

    void activated() override;
    void update() override;
    void deactivated() override;

    // Tabs.
    void RGB_();
    void tyres();
    void Spoilers();
    void Decals();
    void engines();

    // Choosing an item (the item buttons pass their index).
    void updateColor(int colorID);
    void CheckTyres(int tyresID);
    void Check_Spoiler_(int SpoilerID);
    void updateDecals(int DecalsID);

    // Buying the chosen item.
    void buyColor();
    void buyTyres();
    void buySpoiler();
    void buyDecals();

    void ReverseButton();
    void buttonmusicPlay();

    // Label refreshes: "Purchased" or "Price:100" on every item but the first.
    void Yes_Puchase_clr();
    void Yes_Purchase_Tyr();
    void isSpoilerPurchased();
    void isDecalPurchased();

    void Exe_Start();
    // One easing step of the showroom camera towards a pose.
    void updateCameraPosition(SceneObject* target);

private:
    struct PartCategory;
    static const PartCategory& tyreCategory();
    static const PartCategory& spoilerCategory();
    static const PartCategory& decalCategory();

    void choosePart(const PartCategory& category, int id);
    void buyPart(const PartCategory& category);
    void refreshLabels(const std::vector<Handle<SceneObject>>& items, const char* ownedPrefix, const char* what);
    void hideBuyButtons();
    // The item of each category that the shown vehicle has now carries its
    // mark (a child named kChosenMark); a choice moves the mark.
    static constexpr const char* kChosenMark = "Chosen";
    void markStoredChoices();
    static void markChosen(std::vector<Handle<SceneObject>>& items, int id);

    // The look component the keys belong to, or nullptr (logged).
    Qor_ModelUpdation* look(const char* action);
    // The shown vehicle's paint materials, or nullptr (logged).
    playerStats* shownPaint(const char* action);
    bool inPalette(int colorID, const char* action);
    void paint(playerStats& vehicle, const Color& color);
    void payForItem();

    template <class T>
    T* need(const Handle<T>& ref, const char* field) {
        return missing_.need(*this, ref, field);
    }
    RefCheck missing_;
};

}  // namespace wh
