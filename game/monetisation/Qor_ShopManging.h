#pragma once
// The unlock-offers panel: shows the four rewarded-video counters, hides the
// badges and disables the buttons of completed offers, grants completed
// offers again on request, and sells coin packs for rewarded videos.

#include <string>
#include <vector>

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class KeyValueStore;

class Qor_ShopManging : public Component {
public:
    static constexpr const char* kTypeName = "Qor_ShopManging";

    // Coin packs: videos counted toward a pack, paid out at kPackComplete.
    static constexpr const char* kThousandKey = "Thousand_";
    static constexpr const char* kFiveThousandKey = "FiveThousand_";
    static constexpr int kPackComplete = 2;

    Handle<Label> RemoveAds;
    Handle<Label> PlayerUN;
    Handle<Label> LEVELSUN;
    Handle<Label> allSUN;
    Handle<Button> ButtonRemoveAd;
    Handle<Button> ButtonAllPlyaer;
    Handle<Button> ButtonAllPlyaerlevel;
    Handle<Button> ButtonAll;
    Handle<SceneObject> InAppRemove_;
    Handle<SceneObject> InAppPlAYER;
    Handle<SceneObject> InAppLevels;
    Handle<SceneObject> InAppall;

    template <class V>
    void fields(V& v) {
        v("RemoveAds", RemoveAds);
        v("PlayerUN", PlayerUN);
        v("LEVELSUN", LEVELSUN);
        v("allSUN", allSUN);
        v("ButtonRemoveAd", ButtonRemoveAd);
        v("ButtonAllPlyaer", ButtonAllPlyaer);
        v("ButtonAllPlyaerlevel", ButtonAllPlyaerlevel);
        v("ButtonAll", ButtonAll);
        v("InAppRemove_", InAppRemove_);
        v("InAppPlAYER", InAppPlAYER);
        v("InAppLevels", InAppLevels);
        v("InAppall", InAppall);
    }
    static void operations(OperationList<Qor_ShopManging>& op);

    void activated() override;
    void update() override;

    void removeAds();
    void unlockAllLevels();
    void unlockAllPlayers();
    void unlockEverything();
    void addCoins(int coins);
    void HundredCoins();
    void ThousandCoins();
    void FiveThousandCoins();

    // Reward steps. They touch only the store, so a video that ends after
    // the panel has closed still counts.
    static void everythingVideoEarned();
    static void packVideoEarned(const char* key, int coins);

private:
    void buyPack(const char* key, int coins);

    RefCheck refs_;
};

}  // namespace wh
