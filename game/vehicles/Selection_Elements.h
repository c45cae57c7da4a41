#pragma once
// The user-interface references of the vehicle selection screen.

#include "platform/handle.h"
#include "platform/objects.h"
#include "platform/ui.h"

namespace wh {

struct Selection_Elements {
    Handle<SceneObject> LoadingScreen;
    Handle<Image> Speed_Bar;
    Handle<Image> Handling_Bar;
    Handle<Image> Acceleration_Bar;
    Handle<Button> PlayBtn;
    Handle<SceneObject> NextBtn;
    Handle<SceneObject> PrevBtn;
    Handle<Button> BuyButton;
    Handle<Button> buywithGems;
    Handle<Button> PurchaseThoughVideoAd;
    Handle<Label> playerPrice;
    Handle<Label> playerName;  // shows the vehicle's playerStats text
    Handle<SceneObject> priceObject;
    // Drawn, with its first child shown, while the shown vehicle is locked;
    // the button on its object is the unlock-all-vehicles offer.
    Handle<Image> unlockAllPlayersBtn;
    Handle<SceneObject> customizedButton;

    template <class V>
    void fields(V& v) {
        v("LoadingScreen", LoadingScreen);
        v("Speed_Bar", Speed_Bar);
        v("Handling_Bar", Handling_Bar);
        v("Acceleration_Bar", Acceleration_Bar);
        v("PlayBtn", PlayBtn);
        v("NextBtn", NextBtn);
        v("PrevBtn", PrevBtn);
        v("BuyButton", BuyButton);
        v("buywithGems", buywithGems);
        v("PurchaseThoughVideoAd", PurchaseThoughVideoAd);
        v("playerPrice", playerPrice);
        v("playerName", playerName);
        v("priceObject", priceObject);
        v("unlockAllPlayersBtn", unlockAllPlayersBtn);
        v("customizedButton", customizedButton);
    }
};

}  // namespace wh
