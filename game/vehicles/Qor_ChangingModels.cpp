/*
 * Runs the garage, where the shown vehicle gets colours and parts for coins. Choosing an item
 * previews it on the model and saves it at once if it is free or owned; otherwise it stays unsaved
 * until a buy operation records it and takes the price in one transaction. Tyres, spoilers and
 * decals share one path driven by a PartCategory record, while colours have their own because they
 * paint materials directly. The shown model and the selection screen are looked up at each use,
 * since either may be absent. Tab methods set flags that steer the camera in the frame update.
 */
#include "game/vehicles/Qor_ChangingModels.h"

#include <string>

#include "game/frontend/Qor_SoundHandler.h"
#include "game/progress/Qor_SecretData.h"
#include "game/vehicles/CameraEasing.h"
#include "game/vehicles/PaintPalette.h"
#include "game/vehicles/Qor_ModelUpdation.h"
#include "game/vehicles/Qor_ModelsChoose.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

namespace {

// kPriceLabel spells out the same 100, so the two must change together.
constexpr int kItemPrice = 100;
// An item is owned only when its key holds exactly this value; a missing key reads as 0 and so
// means not owned.
constexpr int kOwned = 2;
constexpr float kCameraRate = 0.5F;
constexpr const char* kColorOwnedKey = "colorPurchased";
constexpr const char* kPurchasedLabel = "Purchased";
constexpr const char* kPriceLabel = "Price:100";

// Taken from Qor_SecretData so that item keys and the coin balance live in the same store; one
// transaction can then cover both.
KeyValueStore& store() { return Qor_SecretData::Instance().store(); }

// Accepts null so that the result of need() can be passed straight in.
void setActive(SceneObject* o, bool on) {
    if (o != nullptr) o->setActive(on);
}

}  // namespace

// What differs between the tyre, spoiler and decal members of the garage.
struct Qor_ChangingModels::PartCategory {
    const char* name;
    // Pointers to members, not to one object, so a single record works with whichever model is
    // shown: l->*activeId picks the field of the current l.
    int Qor_ModelUpdation::*activeId;
    void (Qor_ModelUpdation::*preview)();
    void (Qor_ModelUpdation::*buy)();
    bool (Qor_ModelUpdation::*has)(int) const;
    // currentPrefix plus the vehicle id holds the chosen part; ownedPrefix plus vehicle id and
    // part id holds the ownership value. For vehicle 3 and tyre 1 these are "PlayerTyres3" and
    // "tyrePurchased31".
    const char* currentPrefix;
    const char* ownedPrefix;
    Handle<SceneObject> Qor_ChangingModels::*buyButton;
    // The field names serve only the log messages about unset references.
    const char* buyButtonField;
    std::vector<Handle<SceneObject>> Qor_ChangingModels::*items;
    const char* itemsField;
};

const Qor_ChangingModels::PartCategory& Qor_ChangingModels::tyreCategory() {
    // Values are matched to the struct by position, so a new field must go in the same place in
    // all three records. The record is static, which gives it one fixed address; markStoredChoices
    // relies on that to recognise tyres.
    static const PartCategory c{"tyre",
                                &Qor_ModelUpdation::activeTyresID,
                                &Qor_ModelUpdation::updateTyres,
                                &Qor_ModelUpdation::buyTyres,
                                &Qor_ModelUpdation::hasTyre,
                                "PlayerTyres",
                                "tyrePurchased",
                                &Qor_ChangingModels::buyTyresBtn,
                                "buyTyresBtn",
                                &Qor_ChangingModels::UI_of_Tyres,
                                "UI_of_Tyres"};
    return c;
}

const Qor_ChangingModels::PartCategory& Qor_ChangingModels::spoilerCategory() {
    static const PartCategory c{"spoiler",
                                &Qor_ModelUpdation::activeSpoilerID,
                                &Qor_ModelUpdation::updateSpoilers,
                                &Qor_ModelUpdation::buySpoilers,
                                &Qor_ModelUpdation::hasSpoiler,
                                "PlayerSpoilers",
                                "spoilerPurchased",
                                &Qor_ChangingModels::buySpoilerBtn,
                                "buySpoilerBtn",
                                &Qor_ChangingModels::UI_of_Spoilers,
                                "UI_of_Spoilers"};
    return c;
}

const Qor_ChangingModels::PartCategory& Qor_ChangingModels::decalCategory() {
    // The spelling "decalsPurchased" is part of the saved keys, so bringing it in line with the
    // singular prefixes of the other two records would lose track of owned decals.
    static const PartCategory c{"decal",
                                &Qor_ModelUpdation::activeDecalsID,
                                &Qor_ModelUpdation::updateDecals,
                                &Qor_ModelUpdation::buyDecals,
                                &Qor_ModelUpdation::hasDecal,
                                "PlayerDecals",
                                "decalsPurchased",
                                &Qor_ChangingModels::buyDecalsBtn,
                                "buyDecalsBtn",
                                &Qor_ChangingModels::Decals_UI,
                                "Decals_UI"};
    return c;
}

void Qor_ChangingModels::operations(OperationList<Qor_ChangingModels>& op) {
    // Each string is the name an operation is bound under and is independent of the method's name;
    // renaming the method does not require changing it.
    op("RGB_", &Qor_ChangingModels::RGB_);
    op("tyres", &Qor_ChangingModels::tyres);
    op("Spoilers", &Qor_ChangingModels::Spoilers);
    op("Decals", &Qor_ChangingModels::Decals);
    op("engines", &Qor_ChangingModels::engines);
    op("updateColor", &Qor_ChangingModels::updateColor);
    op("CheckTyres", &Qor_ChangingModels::CheckTyres);
    op("Check_Spoiler_", &Qor_ChangingModels::Check_Spoiler_);
    op("updateDecals", &Qor_ChangingModels::updateDecals);
    op("buyColor", &Qor_ChangingModels::buyColor);
    op("buyTyres", &Qor_ChangingModels::buyTyres);
    op("buySpoiler", &Qor_ChangingModels::buySpoiler);
    op("buyDecals", &Qor_ChangingModels::buyDecals);
    op("ReverseButton", &Qor_ChangingModels::ReverseButton);
    op("buttonmusicPlay", &Qor_ChangingModels::buttonmusicPlay);
    op("Yes_Puchase_clr", &Qor_ChangingModels::Yes_Puchase_clr);
    op("Yes_Purchase_Tyr", &Qor_ChangingModels::Yes_Purchase_Tyr);
    op("isSpoilerPurchased", &Qor_ChangingModels::isSpoilerPurchased);
    op("isDecalPurchased", &Qor_ChangingModels::isDecalPurchased);
    op("Exe_Start", &Qor_ChangingModels::Exe_Start);
    op("updateCameraPosition", &Qor_ChangingModels::updateCameraPosition);
}

// Look-ups that may fail.

Qor_ModelUpdation* Qor_ChangingModels::look(const char* action) {
    // Returns null after logging, and the caller must then stop. It logs on every failure, not
    // once per field like missing_, which suits button actions; update() does not go through here.
    if (Qor_ModelUpdation* l = Qor_ModelUpdation::instance.get()) return l;
    logError("Qor_ChangingModels on " + object().path() + ": no vehicle model with a look component is shown; " +
             action + " skipped");
    return nullptr;
}

// Picks the paint entry by the selection screen's Current_, whereas store keys are built from the
// model's playerID. The returned pointer goes into Players, so it is valid only as long as that
// vector is not resized.
playerStats* Qor_ChangingModels::shownPaint(const char* action) {
    const Qor_ModelsChoose* selection = Qor_ModelsChoose::instance.get();
    if (selection == nullptr) {
        logError("Qor_ChangingModels on " + object().path() + ": there is no vehicle selection screen; " + action +
                 " skipped");
        return nullptr;
    }
    const int current = selection->Current_;
    if (current < 0 || static_cast<std::size_t>(current) >= Players.size()) {
        logError("Qor_ChangingModels on " + object().path() + ": the shown vehicle " + std::to_string(current) +
                 " has no paint materials (Players holds " + std::to_string(Players.size()) + "); " + action +
                 " skipped");
        return nullptr;
    }
    return &Players[static_cast<std::size_t>(current)];
}

// With an empty palette even colour 0 fails here, so callers may index allColors directly after a
// true result.
bool Qor_ChangingModels::inPalette(int colorID, const char* action) {
    if (colorID >= 0 && static_cast<std::size_t>(colorID) < allColors.size()) return true;
    logError("Qor_ChangingModels on " + object().path() + ": colour " + std::to_string(colorID) +
             " is not in the palette (" + std::to_string(allColors.size()) + " colours); " + action + " skipped");
    return false;
}

// Changes only the materials; saving the colour is left to the caller. An unset entry is skipped
// and the remaining materials are still painted.
void Qor_ChangingModels::paint(playerStats& vehicle, const Color& color) {
    for (std::size_t i = 0; i < vehicle.playerMat.size(); ++i) {
        if (Material* m = vehicle.playerMat[i].get()) {
            m->color = color;
        } else {
            missing_.report(*this, "playerMat entry " + std::to_string(i), "is not set; skipped");
        }
    }
}

// Engine moments.

void Qor_ChangingModels::activated() {
    // Selects the colour tab first, which also hides all four buy buttons left over from an
    // earlier visit.
    RGB_();
    // The shown vehicle's model is the only active one in the showroom.
    if (const Qor_ModelUpdation* shown = runtime().scenes().findComponent<Qor_ModelUpdation>()) {
        if (Image* swatch = need(defaultColor, "defaultColor")) swatch->color = shown->defaultColor;
        if (allColors.empty()) {
            missing_.report(*this, "allColors", "is empty; colour 0 has no default colour");
        } else {
            // Slot 0 is refilled for the shown vehicle on each activation, because choosing colour
            // 0 or restoring a stored 0 paints from this slot.
            allColors[0] = shown->defaultColor;
        }
    } else {
        logError("Qor_ChangingModels on " + object().path() +
                 ": no active vehicle model with a look component; the default colour is not shown");
    }
    setActive(need(buy_button_of_colors, "buy_button_of_colors"), false);
    setActive(need(buyTyresBtn, "buyTyresBtn"), false);
    // Ownership is stored per vehicle, so all four label sets are rebuilt for the model now shown.
    Yes_Puchase_clr();
    Yes_Purchase_Tyr();
    isSpoilerPurchased();
    isDecalPurchased();
    // Brings up the colour bar to match the tab chosen above, as RGB_ itself does not touch the
    // bars.
    Exe_Start();
    markStoredChoices();
}

void Qor_ChangingModels::markStoredChoices() {
    // Returns quietly instead of using look(), because the label refreshes that activated() runs
    // before this have already logged a missing model.
    const Qor_ModelUpdation* l = Qor_ModelUpdation::instance.get();
    if (l == nullptr) return;
    const KeyValueStore& s = store();
    markChosen(UI_ColorsObj, s.getInt(PaintPalette::colorCurrentKey(l->playerID), 0));
    for (const PartCategory* category : {&tyreCategory(), &spoilerCategory(), &decalCategory()}) {
        // No stored tyre is tyre 0; no stored spoiler or decal is none.
        const std::string key = composedKey(category->currentPrefix, {l->playerID});
        const int fallback = category == &tyreCategory() ? 0 : -1;
        // hasKey tells a stored 0 from nothing stored: a saved spoiler 0 marks item 0, while a
        // missing key gives -1, which matches no item and turns every mark off.
        markChosen(this->*category->items, s.hasKey(key) ? s.getInt(key, 0) : fallback);
    }
}

void Qor_ChangingModels::markChosen(std::vector<Handle<SceneObject>>& items, int id) {
    // Visits every item, not just the chosen one, so that the previous choice loses its mark. With
    // four items and id 2 the marks become off, off, on, off.
    for (std::size_t i = 0; i < items.size(); ++i) {
        SceneObject* item = items[i].get();
        if (item == nullptr) continue;
        for (std::size_t k = 0; k < item->childCount(); ++k) {
            SceneObject* child = item->child(k);
            if (child->name() == kChosenMark) child->setActive(static_cast<int>(i) == id);
        }
    }
}

void Qor_ChangingModels::update() {
    // need() may return null here; updateCameraPosition accepts that and leaves the camera alone
    // for this flag.
    if (colorPosition) updateCameraPosition(need(cameraColorPosition, "cameraColorPosition"));
    if (tyrePosition) updateCameraPosition(need(cameraTyrePosition, "cameraTyrePosition"));
    if (spoilerPosition) updateCameraPosition(need(cameraSpoilerPosition, "cameraSpoilerPosition"));
    if (decalsPosition) updateCameraPosition(need(cameraDecalsPosition, "cameraDecalsPosition"));
}

void Qor_ChangingModels::deactivated() {
    // The showroom camera glides back to the selection pose.
    if (Qor_ModelsChoose* selection = Qor_ModelsChoose::instance.get()) selection->PosDefult = true;
}

void Qor_ChangingModels::updateCameraPosition(SceneObject* target) {
    if (target == nullptr) return;  // the caller has reported the missing pose
    const Qor_ModelsChoose* selection = Qor_ModelsChoose::instance.get();
    SceneObject* camera = selection != nullptr ? selection->mainCamera.get() : nullptr;
    if (camera == nullptr) {
        // This runs every frame, so the fault goes through missing_ and is logged once.
        missing_.report(*this, "the selection screen's mainCamera", "is not there; the camera stands still");
        return;
    }
    // Re-arms the report, so a camera that is lost again after coming back is logged again. The
    // key must be the same text as in the report above.
    missing_.forget("the selection screen's mainCamera");
    // At time scale 1 the factor is 0.5, so 8 units of distance become 4, then 2, in successive
    // frames. At time scale 0 the camera stands still, and from 2 upwards it lands on the pose in
    // one step.
    easeTowards(camera->transform(), target->transform(), easingFactor(runtime().time().timeScale(), kCameraRate));
}

// Tabs. They leave the item bars to the authored buttons.

void Qor_ChangingModels::hideBuyButtons() {
    // A buy button raised by a preview in one tab would otherwise stay visible after switching to
    // the next.
    setActive(need(buy_button_of_colors, "buy_button_of_colors"), false);
    setActive(need(buyTyresBtn, "buyTyresBtn"), false);
    setActive(need(buySpoilerBtn, "buySpoilerBtn"), false);
    setActive(need(buyDecalsBtn, "buyDecalsBtn"), false);
}

void Qor_ChangingModels::RGB_() {
    // One flag is set and the other three are cleared, so update() pulls the camera towards a
    // single pose.
    colorPosition = true;
    tyrePosition = false;
    spoilerPosition = false;
    decalsPosition = false;
    hideBuyButtons();
}

void Qor_ChangingModels::tyres() {
    colorPosition = false;
    tyrePosition = true;
    spoilerPosition = false;
    decalsPosition = false;
    hideBuyButtons();
}

void Qor_ChangingModels::Spoilers() {
    colorPosition = false;
    tyrePosition = false;
    spoilerPosition = true;
    decalsPosition = false;
    hideBuyButtons();
}

void Qor_ChangingModels::Decals() {
    colorPosition = false;
    tyrePosition = false;
    spoilerPosition = false;
    decalsPosition = true;
    hideBuyButtons();
}

// The decal flag is left as it was, so after the decal tab both poses pull
// on the camera every frame.
void Qor_ChangingModels::engines() {
    colorPosition = false;
    tyrePosition = false;
    // There is no separate flag for this tab; it borrows the spoiler pose.
    spoilerPosition = true;
    setActive(need(buyTyresBtn, "buyTyresBtn"), false);
    setActive(need(buy_button_of_colors, "buy_button_of_colors"), false);
}

// Choosing.

void Qor_ChangingModels::updateColor(int colorID) {
    // Played before the checks, so the click is heard even when nothing can be changed.
    playClickSound();
    Qor_ModelUpdation* l = look("choosing a colour");
    playerStats* vehicle = shownPaint("choosing a colour");
    // Both look-ups have already run, so each absence gets its own log line. Nothing has been
    // painted or stored by this point, so leaving here changes nothing.
    if (l == nullptr || vehicle == nullptr || !inPalette(colorID, "choosing it")) return;
    SceneObject* buy = need(buy_button_of_colors, "buy_button_of_colors");
    if (colorID == 0) {
        setActive(buy, false);
        // Colour 0 is free for every vehicle, so it is saved without an ownership test. Readers
        // also fall back to 0, so a stored 0 and a missing key mean the same colour.
        store().setInt(PaintPalette::colorCurrentKey(l->playerID), 0);
    } else if (store().getInt(composedKey(kColorOwnedKey, {l->playerID, colorID}), 0) == kOwned) {
        setActive(buy, false);
        // For vehicle 3 and colour 5, "colorPurchased35" must hold 2 to get here, and
        // "PlayerColor3playerStats" then becomes 5.
        store().setInt(PaintPalette::colorCurrentKey(l->playerID), colorID);
    } else {
        setActive(buy, true);  // a preview only; nothing is stored
    }
    // Reached in all three cases, so an unowned colour is shown on the model too.
    paint(*vehicle, allColors[static_cast<std::size_t>(colorID)]);
    // buyColor() buys whatever stands here, so previews must set it as well as saved choices.
    activeColorID = colorID;
    markChosen(UI_ColorsObj, colorID);
}

void Qor_ChangingModels::choosePart(const PartCategory& category, int id) {
    playClickSound();
    Qor_ModelUpdation* l = look("choosing a part");
    if (l == nullptr) return;
    // Tested before anything is changed, so a refused id leaves the previous part as both the
    // preview and the item to buy.
    if (!(l->*category.has)(id)) {
        logError("Qor_ChangingModels on " + object().path() + ": the shown model has no " + category.name + " " +
                 std::to_string(id) + "; nothing changes");
        return;
    }
    // The preview call takes no id, so the model's field has to be set first.
    l->*category.activeId = id;
    (l->*category.preview)();
    markChosen(this->*category.items, id);
    SceneObject* buy = need(this->*category.buyButton, category.buyButtonField);
    const int owned = store().getInt(composedKey(category.ownedPrefix, {l->playerID, id}), 0);
    // Part 0 is free in every category. For vehicle 1 and tyre 2 the ownership key is
    // "tyrePurchased12"; if it holds 2, the next lines store 2 under "PlayerTyres1".
    if (id == 0 || owned == kOwned) {
        setActive(buy, false);
        store().setInt(composedKey(category.currentPrefix, {l->playerID}), id);
    } else {
        // The choice is not stored here, so the key still holds the earlier part, which
        // ReverseButton() can go back to.
        setActive(buy, true);
    }
}

void Qor_ChangingModels::CheckTyres(int tyresID) { choosePart(tyreCategory(), tyresID); }

void Qor_ChangingModels::Check_Spoiler_(int SpoilerID) { choosePart(spoilerCategory(), SpoilerID); }

void Qor_ChangingModels::updateDecals(int DecalsID) { choosePart(decalCategory(), DecalsID); }

// Buying. Every item costs 100 coins; the buy buttons only show for an
// unowned item other than 0.

void Qor_ChangingModels::payForItem() {
    Qor_SecretData& progress = Qor_SecretData::Instance();
    // A balance of 250 becomes 150. The balance is not tested here, so callers must have done so.
    // Inside a transaction the setter's notification waits for the commit, so listeners are not
    // told of a price that has not been taken yet.
    progress.Coins(Qor_SecretData::Add(progress.Coins(), -kItemPrice));
}

void Qor_ChangingModels::buyColor() {
    // Exactly 100 coins are enough and leave 0; at 99 only the No_Cash panel opens.
    if (Qor_SecretData::Instance().Coins() < kItemPrice) {
        setActive(need(No_Cash, "No_Cash"), true);
        return;
    }
    Qor_ModelUpdation* l = look("buying a colour");
    playerStats* vehicle = shownPaint("buying a colour");
    if (l == nullptr || vehicle == nullptr || !inPalette(activeColorID, "buying it")) return;
    paint(*vehicle, allColors[static_cast<std::size_t>(activeColorID)]);
    // The colour and its price commit as one, as for every purchase.
    store().transaction([&] {
        // Buying also selects: the current colour and the ownership mark are both written, so the
        // colour is still there at the next visit.
        store().setInt(PaintPalette::colorCurrentKey(l->playerID), activeColorID);
        store().setInt(composedKey(kColorOwnedKey, {l->playerID, activeColorID}), kOwned);
        payForItem();
    });
    setActive(need(buy_button_of_colors, "buy_button_of_colors"), false);
    setActive(need(Purchasing_successful, "Purchasing_successful"), true);
    // Must follow the transaction, since the labels are read back from the ownership keys; the
    // bought colour now shows "Purchased".
    Yes_Puchase_clr();
}

void Qor_ChangingModels::buyPart(const PartCategory& category) {
    if (Qor_SecretData::Instance().Coins() < kItemPrice) {
        setActive(need(No_Cash, "No_Cash"), true);
        return;
    }
    Qor_ModelUpdation* l = look("buying a part");
    if (l == nullptr) return;
    // The id comes from the model's own field because the buy call takes no argument; the last
    // part accepted by choosePart() is the one sold.
    const int id = l->*category.activeId;
    // Only what the model can show is paid for.
    if (!(l->*category.has)(id)) {
        logError("Qor_ChangingModels on " + object().path() + ": the shown model has no " + category.name + " " +
                 std::to_string(id) + "; nothing is bought");
        return;
    }
    store().transaction([&] {
        (l->*category.buy)();
        payForItem();
    });
    setActive(need(this->*category.buyButton, category.buyButtonField), false);
    setActive(need(Purchasing_successful, "Purchasing_successful"), true);
    // Run after the purchase so that the new ownership is read back. Only this category's labels
    // can have changed.
    refreshLabels(this->*category.items, category.ownedPrefix, category.itemsField);
}

void Qor_ChangingModels::buyTyres() { buyPart(tyreCategory()); }

void Qor_ChangingModels::buySpoiler() { buyPart(spoilerCategory()); }

void Qor_ChangingModels::buyDecals() { buyPart(decalCategory()); }

// Leaving.

void Qor_ChangingModels::ReverseButton() {
    playClickSound();
    Qor_ModelUpdation* l = look("restoring the stored colour");
    playerStats* vehicle = shownPaint("restoring the stored colour");
    if (l != nullptr && vehicle != nullptr) {
        // Read from the store, not from activeColorID: with 2 stored and an unpaid 5 on show, the
        // vehicle is painted 2 again. A stored 0 paints the default that activated() put in slot
        // 0.
        const int stored = store().getInt(PaintPalette::colorCurrentKey(l->playerID), 0);
        if (inPalette(stored, "restoring it")) paint(*vehicle, allColors[static_cast<std::size_t>(stored)]);
    }
    if (Qor_ModelsChoose* selection = Qor_ModelsChoose::instance.get()) {
        // Fired even when the colour could not be restored, so a missing model does not trap the
        // player on this screen.
        selection->MoveBackToSelctionOfPlayer.fire();
    } else {
        logError("Qor_ChangingModels on " + object().path() + ": there is no vehicle selection screen to go back to");
    }
    // Unpaid previews of parts give way to the stored choice.
    if (Qor_ModelUpdation* shown = Qor_ModelUpdation::instance.get()) {
        shown->checkDecals();
        shown->checkSpoilers();
        shown->checkTyres();
    }
}

void Qor_ChangingModels::buttonmusicPlay() { playClickSound(); }

// Labels.

void Qor_ChangingModels::refreshLabels(const std::vector<Handle<SceneObject>>& items, const char* ownedPrefix,
                                       const char* what) {
    // The ownership keys contain the vehicle id, so without a shown model the labels are left as
    // they are.
    Qor_ModelUpdation* l = look("refreshing the labels");
    if (l == nullptr) return;
    // Item 0 is free and keeps its authored label.
    for (std::size_t i = 1; i < items.size(); ++i) {
        // The index is part of the report key, so each gap in a list is logged once under its own
        // name, such as "UI_of_Tyres entry 2".
        const std::string field = std::string(what) + " entry " + std::to_string(i);
        SceneObject* item = missing_.need(*this, items[i], field);
        if (item == nullptr) continue;
        // The label is looked for on the first child only, so the order of children in the scene
        // matters.
        SceneObject* first = item->childCount() > 0 ? item->child(0) : nullptr;
        Label* label = first != nullptr ? first->find<Label>() : nullptr;
        if (label == nullptr) {
            missing_.report(*this, field, "has no label on its first child; skipped");
            continue;
        }
        const bool owned = store().getInt(composedKey(ownedPrefix, {l->playerID, static_cast<int>(i)}), 0) == kOwned;
        // Both texts are written, because the same labels serve every vehicle: one that said
        // "Purchased" for the last vehicle must return to the price for this one.
        label->text = owned ? kPurchasedLabel : kPriceLabel;
    }
}

// Colours have no PartCategory record, so the list, the key prefix and the log name are passed by
// hand.
void Qor_ChangingModels::Yes_Puchase_clr() { refreshLabels(UI_ColorsObj, kColorOwnedKey, "UI_ColorsObj"); }

void Qor_ChangingModels::Yes_Purchase_Tyr() {
    // Uses the same record as choosing and buying, so the labels read the very keys that
    // choosePart() tests.
    const PartCategory& c = tyreCategory();
    refreshLabels(this->*c.items, c.ownedPrefix, c.itemsField);
}

void Qor_ChangingModels::isSpoilerPurchased() {
    const PartCategory& c = spoilerCategory();
    refreshLabels(this->*c.items, c.ownedPrefix, c.itemsField);
}

void Qor_ChangingModels::isDecalPurchased() {
    const PartCategory& c = decalCategory();
    refreshLabels(this->*c.items, c.ownedPrefix, c.itemsField);
}

void Qor_ChangingModels::Exe_Start() {
    // Only these two bars are switched; the spoiler and decal items are not touched here.
    setActive(need(tyreBar, "tyreBar"), false);
    setActive(need(colorBar, "colorBar"), true);
}

}  // namespace wh
