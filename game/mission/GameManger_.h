#pragma once
// The gameplay feedback manager: screen text, coin and gem popups with their
// payments, happy and sad emoji, the accident effect, the penalty, the horn,
// the reset-vehicle button and the game's sound output.

#include <string>
#include <vector>

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace wh {

class GameManger_ : public Component {
public:
    static constexpr const char* kTypeName = "GameManger_";
    static Handle<GameManger_> instance;

    // Popups, emoji and the accident effect are placed relative to this object.
    static constexpr const char* kAnchorName = "Emojis Spwanner point";
    static constexpr float kScreenTextSeconds = 2.0F;
    static constexpr int kCoinPopupCoins = 50;
    static constexpr int kGemPopupGems = 5;
    static constexpr int kPenaltyCoins = 20;
    static constexpr int kHappyEmojiCount = 11;
    static constexpr int kSadEmojiCount = 7;

    Handle<Label> ScreenText;
    Handle<SceneObject> LastCheckPoint;
    std::vector<TemplateRef> EmojiSad;
    std::vector<TemplateRef> EmojiHappy;
    Handle<SceneObject> EmoijiSpawnPoint;
    Handle<SceneObject> GamePlayScreen;
    TemplateRef CoinsPart;
    TemplateRef GemsPart;
    Handle<VehicleController> myPlayer;  // the driven vehicle, looked up again once it is switched off
    bool isHornPlaying = false;
    Handle<OnScreenButton> hornButton;
    Handle<SceneObject> TruckSound;
    TemplateRef CarDesPart;

    template <class V>
    void fields(V& v) {
        v("ScreenText", ScreenText);
        v("LastCheckPoint", LastCheckPoint);
        v("EmojiSad", EmojiSad);
        v("EmojiHappy", EmojiHappy);
        v("EmoijiSpawnPoint", EmoijiSpawnPoint);
        v("GamePlayScreen", GamePlayScreen);
        v("CoinsPart", CoinsPart);
        v("GemsPart", GemsPart);
        v("myPlayer", myPlayer);
        v("isHornPlaying", isHornPlaying);
        v("hornButton", hornButton);
        v("TruckSound", TruckSound);
        v("CarDesPart", CarDesPart);
    }
    static void operations(OperationList<GameManger_>& op);

    void created() override;
    void update() override;

    void ShowScreenText(std::string st);
    void HideText();
    void HappyEmoji();
    void HittingSad();
    void ShowAddCoinCoolectable();
    void ShowAddGems();
    void ShowMinusCoinssPediHit();
    void CarACCIDENTpART();
    void Horn(bool isPressing);
    void ResetMyCar();
    void OffGamePlay();
    void NoRefil();
    void AudilistnerOff();
    void AudilistnerOn();

private:
    // One random entry of list (k drawn from 0 .. count - 1) at the emoji spawn point.
    void spawnEmoji(const std::vector<TemplateRef>& list, int count, const char* field);
    // A popup at the anchor's position; under the anchor's parent when underAnchorParent.
    void spawnPopup(const TemplateRef& templ, const char* field, bool underAnchorParent);
    SceneObject* anchor();
    // myPlayer while it is driven; otherwise the vehicle driven now (or nullptr).
    VehicleController* heldVehicle();

    RefCheck refs_;
};

}  // namespace wh
