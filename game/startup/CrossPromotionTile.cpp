#include "game/startup/CrossPromotionTile.h"

#include "platform/log.h"
#include "platform/os.h"
#include "platform/prefs.h"
#include "platform/runtime.h"

namespace wh {

namespace {
constexpr const char* kRemoveAdsKey = "removeads";
}

void CrossPromotionTile::operations(OperationList<CrossPromotionTile>& op) {
    op("OpenLink", &CrossPromotionTile::OpenLink);
}

void CrossPromotionTile::created() {
    // The tile's own button opens the link; no binding needs to be authored for it.
    if (Button* button = object().find<Button>()) {
        button->addClickHandler([self = handle<CrossPromotionTile>()] {
            if (CrossPromotionTile* tile = self.get()) tile->OpenLink();
        });
    }
}

void CrossPromotionTile::activated() {
    if (hideIfAdsRemoved()) return;
    Image* target = image ? image.get() : object().find<Image>();
    if (target == nullptr) {
        logError("CrossPromotionTile on " + object().path() +
                 ": no image to show the picture on; set \"image\" or add an Image to the tile");
        return;
    }
    if (picture.empty()) {
        logError("CrossPromotionTile on " + object().path() + ": \"picture\" is empty; the tile shows a plain panel");
        return;
    }
    target->picture = picture;
    // The panel's tint is for the plain panel; the picture shows in its own colours.
    target->color = Color{1.0F, 1.0F, 1.0F, 1.0F};
}

void CrossPromotionTile::update() { hideIfAdsRemoved(); }

bool CrossPromotionTile::hideIfAdsRemoved() {
    if (runtime().prefs().getInt(kRemoveAdsKey, 0) != 1) return false;
    object().setActive(false);
    return true;
}

void CrossPromotionTile::OpenLink() {
    if (link.empty()) {
        logError("CrossPromotionTile on " + object().path() + ": \"link\" is empty; nothing to open");
        return;
    }
    // The platform refuses and logs addresses it will not open.
    runtime().os().openAddress(link);
}

}  // namespace wh
