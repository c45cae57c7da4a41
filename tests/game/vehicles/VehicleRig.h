/*
 * Builds the vehicle selection screen and the garage panel out of plain scene objects, so that a
 * test can drive the real controllers without a scene file. A rig creates its widgets on
 * construction and keeps pointers to them; tests then act on the controller and read the results
 * from those widgets. Vehicles have to be added before start(), because that call copies the list
 * and the widget handles into the controller. The garage rig contains a selection rig and shares
 * its showroom, so both controllers work on the same two models.
 */
#pragma once
// Small showrooms built in code for the vehicle tests: the selection screen
// with every reference set, and the garage panel.

#include <memory>
#include <string>
#include <vector>

#include "game/frontend/FrontendRig.h"
#include "game/monetisation/admanager.h"
#include "game/vehicles/LookRig.h"
#include "game/vehicles/Qor_ChangingModels.h"
#include "game/vehicles/Qor_ModelUpdation.h"
#include "game/vehicles/Qor_ModelsChoose.h"
#include "platform/fields.h"
#include "platform/ui.h"
#include "support/RewardedVideos.h"
#include "support/TestEngine.h"

namespace wh::test {

// The vehicle selection screen: every reference set, the camera at a pose
// away from the start pose. start() adds the controller; its first frame runs
// on the next frame.
struct SelectionRig {
    explicit SelectionRig(TestEngine& t) : t_(t) {
        SceneObject& canvas = t.object("Canvas");
        // The pointers kept from here on don't own anything. They are good only while the engine
        // lives and the objects stay in the scene.
        auto obj = [&](const char* n, SceneObject* parent) { return &t.object(n, parent); };
        loading = obj("LoadingScreen", &canvas);
        // Hidden at first, so that a test finding it active knows that leaving the screen opened
        // it.
        loading->setActive(false);
        speedBar = &obj("Speed_Bar", &canvas)->addComponent<Image>();
        handlingBar = &obj("Handling_Bar", &canvas)->addComponent<Image>();
        accelerationBar = &obj("Acceleration_Bar", &canvas)->addComponent<Image>();
        // Emptied so that easing starts from a known 0; a bar still at 0 after some frames shows
        // that no easing ran.
        for (Image* bar : {speedBar, handlingBar, accelerationBar}) bar->setFillAmount(0.0F);
        playBtn = &obj("PlayBtn", &canvas)->addComponent<Button>();
        nextBtn = obj("NextBtn", &canvas);
        prevBtn = obj("PrevBtn", &canvas);
        buyButton = &obj("BuyButton", &canvas)->addComponent<Button>();
        buyWithGems = &obj("buywithGems", &canvas)->addComponent<Button>();
        videoButton = &obj("PurchaseThoughVideoAd", &canvas)->addComponent<Button>();
        price = &obj("playerPrice", &canvas)->addComponent<Label>();
        name = &obj("playerName", &canvas)->addComponent<Label>();
        priceObject = obj("priceObject", &canvas);
        // The image and the button share this one object and the badge is its child. The tests
        // therefore read the image's drawn flag, the button's interactable flag and the badge's
        // active flag separately.
        SceneObject* offer = obj("unlockAllPlayersBtn", &canvas);
        unlockAllImage = &offer->addComponent<Image>();
        unlockAllButton = &offer->addComponent<Button>();
        unlockAllBadge = obj("Badge", offer);
        customize = obj("customizedButton", &canvas);
        uiData = obj("UI_Data", &canvas);
        uiData->setActive(false);
        playerObj = obj("Player_Obj", &canvas);
        playerObj->setActive(false);
        offerPanel = obj("PlayerUNiappsPanel", &canvas);
        counterText = &obj("CurrenAdPlayerText", &canvas)->addComponent<Label>();
        noCash = obj("Infu_Cash", &canvas);
        noCash->setActive(false);
        gameplaySound = &obj("Gameplay_Sound", &canvas)->addComponent<Slider>();
        sound = &obj("Sound", &canvas)->addComponent<Slider>();
        graphics = &obj("Graphices", &canvas)->addComponent<Slider>();
        camera = &t.object("MainCamera");
        // Ten units along x from the start pose gives round numbers for the easing test: halving
        // the distance gives 5, then 2.5.
        camera->transform().setPosition(Vec3(10.0F, 0.0F, 0.0F));
        camStart = &t.object("CamStart");
        showroom = &t.object("Showroom");
    }

    // Seven vehicles, ids 0..6 in list order; the first free, the others coin vehicles at 500.
    void addStandardVehicles(int count = 7) {
        // Each stat differs from vehicle to vehicle, so a bar fed by the wrong entry shows. For i
        // = 2 the speed is 30, the handling bar's Health is 22 and the acceleration is 88.
        for (int i = 0; i < count; ++i) {
            PlayerAttributes p;
            p.playerID = i;
            p.Speed = 10 * (i + 1);
            p.Health = 20 + i;
            p.Acceleration = 90 - i;
            // Entry 0 gets no unlock method and a price of 0; the entries from 1 on can be bought
            // with coins only.
            p.UnlockThroughCoins = i > 0;
            p.CoinsPrice = i == 0 ? 0 : 500;
            addVehicle(p);
        }
    }
    // A model object for the entry (active, as scenes author showroom models).
    PlayerAttributes& addVehicle(PlayerAttributes p) {
        // The name takes the list size before the entry is added, so the first model is "Vehicle0"
        // and names follow the list index, not playerID.
        return addVehicle(p, t_.object("Vehicle" + std::to_string(vehicles.size()), showroom));
    }
    // Takes a model that already exists, which is how the garage rig adds its own. One entry goes
    // into each of the two lists, so models[i] belongs to vehicles[i]. The returned reference
    // points into the vector and can dangle after the next add.
    PlayerAttributes& addVehicle(PlayerAttributes p, SceneObject& model) {
        p.PlayerObject = model.handle();
        models.push_back(&model);
        vehicles.push_back(p);
        return vehicles.back();
    }

    // Fills in the controller's fields and then activates it. The index isn't checked here, which
    // lets a test start on an entry outside the list, such as 9 of 7.
    Qor_ModelsChoose& start(int current = 0) {
        SceneObject& o = t_.object("Selection");
        // The object stays inactive while the fields are set. Activation itself already runs
        // controller code, such as copying the main menu's slider values, and that code needs the
        // references in place.
        o.setActive(false);
        auto& c = o.addComponent<Qor_ModelsChoose>();
        c.PreviousScene = Scenes::Qor_Menu;
        c.NextScene = Scenes::Qor_SelectLevel;
        // The leaving tests time their waits around these two seconds; a change here means
        // changing their run times too.
        c.TimetoSwitch = 2.0F;
        // This is a copy. Vehicles added to the rig later don't reach the screen, and lock changes
        // made by the screen show in c.Players, not in the rig's list.
        c.Players = vehicles;
        c.UI_Data = uiData->handle();
        c.ifCustomization = true;
        Selection_Elements& ui = c.Selection_UI;
        ui.LoadingScreen = loading->handle();
        ui.Speed_Bar = speedBar->handle<Image>();
        ui.Handling_Bar = handlingBar->handle<Image>();
        ui.Acceleration_Bar = accelerationBar->handle<Image>();
        ui.PlayBtn = playBtn->handle<Button>();
        ui.NextBtn = nextBtn->handle();
        ui.PrevBtn = prevBtn->handle();
        ui.BuyButton = buyButton->handle<Button>();
        ui.buywithGems = buyWithGems->handle<Button>();
        ui.PurchaseThoughVideoAd = videoButton->handle<Button>();
        ui.playerPrice = price->handle<Label>();
        ui.playerName = name->handle<Label>();
        ui.priceObject = priceObject->handle();
        ui.unlockAllPlayersBtn = unlockAllImage->handle<Image>();
        ui.customizedButton = customize->handle();
        c.Current_ = current;
        c.mainCamera = camera->handle();
        c.camStartPos = camStart->handle();
        // Keeps the camera at its offset pose until a test turns the easing on.
        c.PosDefult = false;
        c.Player_Obj = playerObj->handle();
        c.PlayerUNiappsPanel = offerPanel->handle();
        c.CurrenAdPlayerText = counterText->handle<Label>();
        c.Infu_Cash = noCash->handle();
        c.Gameplay_Sound = gameplaySound->handle<Slider>();
        c.Sound = sound->handle<Slider>();
        c.Graphices = graphics->handle<Slider>();
        o.setActive(true);
        screen = &c;
        return c;
    }

    // Reads the button object's own flag, so an inactive parent makes no difference to the answer.
    bool shows(const Button* b) const { return b->object().ownActive(); }
    // Which showroom models are active, by index.
    std::vector<int> shownModels() const { return ModelRig::shown(models); }

    TestEngine& t_;
    // Null until start() has run.
    Qor_ModelsChoose* screen = nullptr;
    std::vector<PlayerAttributes> vehicles;
    std::vector<SceneObject*> models;
    SceneObject* showroom = nullptr;
    SceneObject* loading = nullptr;
    Image* speedBar = nullptr;
    Image* handlingBar = nullptr;
    Image* accelerationBar = nullptr;
    Button* playBtn = nullptr;
    SceneObject* nextBtn = nullptr;
    SceneObject* prevBtn = nullptr;
    Button* buyButton = nullptr;
    Button* buyWithGems = nullptr;
    Button* videoButton = nullptr;
    Label* price = nullptr;
    Label* name = nullptr;
    SceneObject* priceObject = nullptr;
    Image* unlockAllImage = nullptr;
    Button* unlockAllButton = nullptr;
    SceneObject* unlockAllBadge = nullptr;
    SceneObject* customize = nullptr;
    SceneObject* uiData = nullptr;
    SceneObject* playerObj = nullptr;
    SceneObject* offerPanel = nullptr;
    Label* counterText = nullptr;
    SceneObject* noCash = nullptr;
    Slider* gameplaySound = nullptr;
    Slider* sound = nullptr;
    Slider* graphics = nullptr;
    SceneObject* camera = nullptr;
    SceneObject* camStart = nullptr;
};

// The garage panel over a showroom of two customisable vehicles (ids 3 and
// 5). open() activates the panel, as the customise button's listeners do.
struct GarageRig {
    // Sets both the item count of each garage category and the part count passed to makeModel.
    // allColors below lists four colours to match.
    static constexpr int kItems = 4;

    // The selection rig is a member built before this body runs, so its showroom exists when the
    // models are parented to it.
    explicit GarageRig(TestEngine& t) : t_(t), selection(t) {
        // The ids differ from the list positions 0 and 1, so code that mixes up id and index gives
        // a visible wrong result.
        for (int id : {3, 5}) {
            models.push_back(makeModel(t, "Model" + std::to_string(id), id, selection.showroom, kItems));
            PlayerAttributes p;
            p.playerID = id;
            selection.addVehicle(p, *models.back().root);
        }
        // Two different default colours, set in the order of the ids above, tell the vehicles
        // apart when the swatch or the paint is read.
        models[0].look->defaultColor = Color{0.9F, 0.1F, 0.1F, 1.0F};
        models[1].look->defaultColor = Color{0.2F, 0.2F, 0.2F, 1.0F};

        panel = &t.object("Garage");
        // Made inactive before the component is added, so the garage doesn't come alive until
        // open(), when its fields are filled.
        panel->setActive(false);
        garage = &panel->addComponent<Qor_ChangingModels>();
        Qor_ChangingModels& g = *garage;
        swatch = &t.object("DefaultSwatch", panel).addComponent<Image>();
        g.defaultColor = swatch->handle<Image>();
        g.allColors = {Color{1, 1, 1, 1}, Color{0, 0, 1, 1}, Color{0, 1, 0, 1}, Color{1, 1, 0, 1}};
        for (int v = 0; v < 2; ++v) {
            playerStats paint;
            for (int m = 0; m < 2; ++m) {
                // Each slot gets a material of its own, so painting one vehicle can't change the
                // other through sharing. The name holds vehicle, then slot: "Paint10" is the first
                // material of the second vehicle.
                auto material = std::make_shared<Material>();
                material->name = "Paint" + std::to_string(v) + std::to_string(m);
                // This grey is neither a default colour nor one of allColors, so a repaint always
                // shows as a change.
                material->color = Color{0.5F, 0.5F, 0.5F, 1.0F};
                paint.playerMat.push_back(material);
            }
            g.Players.push_back(paint);
        }
        colorItems = items("Colour", g.UI_ColorsObj);
        tyreItems = items("Tyre", g.UI_of_Tyres);
        spoilerItems = items("Spoiler", g.UI_of_Spoilers);
        decalItems = items("Decal", g.Decals_UI);
        auto obj = [&](const char* name, bool active) {
            SceneObject* o = &t.object(name, panel);
            o->setActive(active);
            return o;
        };
        success = obj("Purchasing_successful", false);
        noCash = obj("No_Cash", false);
        buyColor = obj("buy_button_of_colors", true);
        buyTyres = obj("buyTyresBtn", true);
        buySpoiler = obj("buySpoilerBtn", true);
        buyDecals = obj("buyDecalsBtn", true);
        colorBar = obj("colorBar", false);
        tyreBar = obj("tyreBar", true);
        g.Purchasing_successful = success->handle();
        g.No_Cash = noCash->handle();
        g.buy_button_of_colors = buyColor->handle();
        g.buyTyresBtn = buyTyres->handle();
        g.buySpoilerBtn = buySpoiler->handle();
        g.buyDecalsBtn = buyDecals->handle();
        g.colorBar = colorBar->handle();
        g.tyreBar = tyreBar->handle();
        const char* poseNames[4] = {"ColourPose", "TyrePose", "SpoilerPose", "DecalPose"};
        // Runs parallel to poseNames: index i pairs a name with the field that receives its pose,
        // so both arrays must keep the same order.
        Handle<SceneObject>* poseFields[4] = {&g.cameraColorPosition, &g.cameraTyrePosition, &g.cameraSpoilerPosition,
                                              &g.cameraDecalsPosition};
        for (int i = 0; i < 4; ++i) {
            poses[i] = &t.object(poseNames[i]);
            // The poses stand at z = 8, 16, 24 and 32, so a camera position tells which pose it
            // was sent to.
            poses[i]->transform().setPosition(Vec3(0.0F, 0.0F, 8.0F * static_cast<float>(i + 1)));
            *poseFields[i] = poses[i]->handle();
        }
    }

    // Starts the selection screen on vehicle current and runs its first frame.
    Qor_ModelsChoose& startSelection(int current = 0) {
        Qor_ModelsChoose& c = selection.start(current);
        t_.frame();
        return c;
    }
    void open() { panel->setActive(true); }

    // The texts of the first-child labels of a category's items.
    static std::vector<std::string> labels(const std::vector<SceneObject*>& list) {
        std::vector<std::string> out;
        // Relies on the layout made by items(), where the first child carries the label.
        for (SceneObject* item : list) out.push_back(item->child(0)->find<Label>()->text);
        return out;
    }
    // Returns the colours by value, so a result taken before an action can be compared with one
    // taken after it.
    std::vector<Color> paintOf(int vehicle) const {
        std::vector<Color> out;
        for (const auto& m : garage->Players[static_cast<std::size_t>(vehicle)].playerMat) out.push_back(m->color);
        return out;
    }

    TestEngine& t_;
    SelectionRig selection;
    // Indexed by list position: models[0] has id 3 and models[1] has id 5.
    std::vector<ModelRig> models;
    SceneObject* panel = nullptr;
    Qor_ChangingModels* garage = nullptr;
    Image* swatch = nullptr;
    std::vector<SceneObject*> colorItems, tyreItems, spoilerItems, decalItems;
    SceneObject* success = nullptr;
    SceneObject* noCash = nullptr;
    SceneObject* buyColor = nullptr;
    SceneObject* buyTyres = nullptr;
    SceneObject* buySpoiler = nullptr;
    SceneObject* buyDecals = nullptr;
    SceneObject* colorBar = nullptr;
    SceneObject* tyreBar = nullptr;
    SceneObject* poses[4] = {};

private:
    // Item buttons whose first child holds the label; every label starts as "authored".
    std::vector<SceneObject*> items(const std::string& name, std::vector<Handle<SceneObject>>& field) {
        // Fills the controller's field and the returned list in the same order, so entry i of both
        // is the same item.
        SceneObject& bar = t_.object(name + "Items", panel);
        std::vector<SceneObject*> out;
        for (int i = 0; i < kItems; ++i) {
            SceneObject& item = t_.object(name + std::to_string(i), &bar);
            t_.object("Text", &item).addComponent<Label>().text = "authored";
            field.push_back(item.handle());
            out.push_back(&item);
        }
        return out;
    }
};

}  // namespace wh::test
