/*
 * Turns gameplay events into feedback: text, popups, emoji, horn sound and listener volume, with
 * coin and gem changes written straight to the stored player data. Other code reaches the manager
 * through the static instance handle, set on creation, or through the operation names. Each frame
 * polls the horn button and refreshes the held vehicle, which ResetMyCar then moves to
 * LastCheckPoint. Spawned popups and emoji all need the anchor object to be found by name in the
 * scene; object references that are not set are reported through refs_ and the step is skipped.
 */
#include "game/mission/GameManger_.h"

#include <string>

#include "game/mission/player/DrivenVehicle.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace wh {

namespace {
constexpr const char* kSoundKey = "sound";
constexpr const char* kSoundOn = "on";
}  // namespace

Handle<GameManger_> GameManger_::instance;

void GameManger_::operations(OperationList<GameManger_>& op) {
    op("ShowScreenText", &GameManger_::ShowScreenText);
    // ShowScreenText schedules and cancels the hiding by this same string, so the two spellings
    // must stay equal.
    op("HideText", &GameManger_::HideText);
    op("HappyEmoji", &GameManger_::HappyEmoji);
    op("HittingSad", &GameManger_::HittingSad);
    op("ShowAddCoinCoolectable", &GameManger_::ShowAddCoinCoolectable);
    op("ShowAddGems", &GameManger_::ShowAddGems);
    op("ShowMinusCoinssPediHit", &GameManger_::ShowMinusCoinssPediHit);
    op("CarACCIDENTpART", &GameManger_::CarACCIDENTpART);
    op("Horn", &GameManger_::Horn);
    op("ResetMyCar", &GameManger_::ResetMyCar);
    op("OffGamePlay", &GameManger_::OffGamePlay);
    op("NoRefil", &GameManger_::NoRefil);
    op("AudilistnerOff", &GameManger_::AudilistnerOff);
    op("AudilistnerOn", &GameManger_::AudilistnerOn);
}

void GameManger_::created() { instance = handle<GameManger_>(); }

void GameManger_::update() {
    // The button is polled, not event driven: Horn gets its state every frame and acts only on a
    // change.
    if (OnScreenButton* button = refs_.need(*this, hornButton, "hornButton")) Horn(button->pressed());
    // The result is dropped on purpose; the call is made for its side effects, keeping myPlayer
    // and LastCheckPoint current even when nobody presses reset.
    heldVehicle();
}

// Returns the cached vehicle while it is still driven and searches the scenes only when it is not.
// The result is nullptr when no vehicle is driven, and myPlayer is then emptied too, so the next
// call searches again.
VehicleController* GameManger_::heldVehicle() {
    VehicleController* held = myPlayer.get();
    if (held != nullptr && isDriven(*held)) return held;
    // The held vehicle was switched off (parked, swapped for the fire truck):
    // the reset acts on what the player drives now, and the parked vehicle's
    // own spot is no reset point for the next one.
    if (held != nullptr && LastCheckPoint.get() == &held->object()) LastCheckPoint = Handle<SceneObject>();
    VehicleController* found = drivenVehicle(runtime().scenes());
    myPlayer = found != nullptr ? found->handle<VehicleController>() : Handle<VehicleController>();
    return found;
}

void GameManger_::ShowScreenText(std::string st) {
    Label* label = refs_.need(*this, ScreenText, "ScreenText");
    if (label == nullptr) return;
    label->object().setActive(true);
    // A new text replaces the old one and gets its own full 2 seconds.
    cancelCalls("HideText");
    label->text = std::move(st);
    // The label object is reused for each text, so its tween has to be started over by hand.
    if (auto* tween = label->object().find<Tween>()) {
        tween->restart();
    } else {
        refs_.report(*this, "ScreenText.Tween", "is missing; the text shows without its animation");
    }
    callAfter("HideText", kScreenTextSeconds);
}

void GameManger_::HideText() {
    if (Label* label = refs_.need(*this, ScreenText, "ScreenText")) label->object().setActive(false);
}

void GameManger_::HappyEmoji() { spawnEmoji(EmojiHappy, kHappyEmojiCount, "EmojiHappy"); }

void GameManger_::HittingSad() { spawnEmoji(EmojiSad, kSadEmojiCount, "EmojiSad"); }

void GameManger_::ShowAddCoinCoolectable() {
    Qor_SecretData& data = Qor_SecretData::Instance();
    // The coins are stored before the popup is tried, so a missing anchor costs the player only
    // the picture. Add stops at the 32-bit limits instead of wrapping.
    data.Coins(Qor_SecretData::Add(data.Coins(), kCoinPopupCoins));
    spawnPopup(CoinsPart, "CoinsPart", true);
}

void GameManger_::ShowAddGems() {
    Qor_SecretData& data = Qor_SecretData::Instance();
    data.Gems(Qor_SecretData::Add(data.Gems(), kGemPopupGems));
    spawnPopup(GemsPart, "GemsPart", true);
}

void GameManger_::ShowMinusCoinssPediHit() {
    Qor_SecretData& data = Qor_SecretData::Instance();
    const int coins = data.Coins();
    // All or nothing: 20 coins become 0, while 19 stay 19, so the penalty cannot push the balance
    // below zero.
    if (coins >= kPenaltyCoins) data.Coins(Qor_SecretData::Add(coins, -kPenaltyCoins));
}

void GameManger_::CarACCIDENTpART() { spawnPopup(CarDesPart, "CarDesPart", false); }

void GameManger_::Horn(bool isPressing) {
    // Only a change of state goes further, so holding the button does not switch the sound object
    // on again every frame.
    if (isPressing == isHornPlaying) return;
    SceneObject* sound = refs_.need(*this, TruckSound, "TruckSound");
    if (sound == nullptr) return;
    sound->setActive(isPressing);
    // Set only after the sound object was really switched. If TruckSound is missing, the flag
    // keeps its old value and the next frame tries again.
    isHornPlaying = isPressing;
}

void GameManger_::ResetMyCar() {
    // This must come before LastCheckPoint is read, because it may clear a reset point that
    // belonged to a vehicle no longer driven.
    VehicleController* vehicle = heldVehicle();
    if (vehicle == nullptr) {
        refs_.report(*this, "myPlayer", "(no driven vehicle found) is empty; nothing is reset");
        return;
    }
    if (SceneObject* target = LastCheckPoint.get()) {
        vehicle->transport(target->transform().position(), target->transform().rotation());
        return;
    }
    // Before any checkpoint the vehicle's own transform becomes the target, so
    // later resets only stop the vehicle where it is.
    LastCheckPoint = vehicle->object().handle();
}

void GameManger_::OffGamePlay() {
    if (SceneObject* screen = refs_.need(*this, GamePlayScreen, "GamePlayScreen")) screen->setActive(false);
}

// Sets normal speed outright instead of restoring an earlier value, so it also ends a standstill
// made with scale 0.
void GameManger_::NoRefil() { runtime().time().setTimeScale(1.0F); }

void GameManger_::AudilistnerOff() { runtime().audio().setListenerVolume(0.0F); }

void GameManger_::AudilistnerOn() {
    // With any other stored value the volume stays as it is, so a player who turned sound off is
    // not overruled.
    if (runtime().prefs().getString(kSoundKey) == kSoundOn) runtime().audio().setListenerVolume(1.0F);
}

void GameManger_::spawnEmoji(const std::vector<TemplateRef>& list, int count, const char* field) {
    // The draw depends on count, not on the list's length. With count 11 and 7 entries, 0 to 6
    // spawn and 7 to 10 are only reported; entries past count are never drawn.
    const int k = runtime().random().range(0, count);
    if (k >= static_cast<int>(list.size())) {
        refs_.report(*this, field,
                     "has " + std::to_string(list.size()) + " entries, needs " + std::to_string(count) + "; entry " +
                         std::to_string(k) + " not spawned");
        return;
    }
    SceneObject* point = refs_.need(*this, EmoijiSpawnPoint, "EmoijiSpawnPoint");
    SceneObject* at = anchor();
    if (point == nullptr || at == nullptr) return;
    // The position comes from the spawn point but the parent from the anchor, which is why both
    // must exist.
    refs_.spawn(*this, list[static_cast<std::size_t>(k)], field, point->transform().position(), identityRotation(),
                at->parent());
}

void GameManger_::spawnPopup(const TemplateRef& templ, const char* field, bool underAnchorParent) {
    SceneObject* at = anchor();
    if (at == nullptr) return;
    // Without a parent the popup is not tied to the anchor's branch of the scene; the accident
    // effect is spawned this way.
    refs_.spawn(*this, templ, field, at->transform().position(), identityRotation(),
                underAnchorParent ? at->parent() : nullptr);
}

// Looked up by name on every call and not cached. Callers must handle nullptr, which has already
// been reported here.
SceneObject* GameManger_::anchor() {
    SceneObject* at = runtime().scenes().find(kAnchorName);
    if (at == nullptr) {
        refs_.report(*this, kAnchorName, "(the popup anchor) is missing or inactive; nothing spawned");
    }
    return at;
}

}  // namespace wh
