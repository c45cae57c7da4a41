#pragma once
// A menu tile that advertises another game: a picture of the content and a
// link, both set in the scene. A click opens the link; the tile hides itself
// once ads are removed ("removeads" is 1). Nothing is fetched.

#include <string>

#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class CrossPromotionTile : public Component {
public:
    static constexpr const char* kTypeName = "CrossPromotionTile";

    std::string picture;  // a picture of the content
    std::string link;     // http, https or store-page address
    Handle<Image> image;  // where the picture goes; empty: the Image on this object

    template <class V>
    void fields(V& v) {
        v("picture", picture);
        v("link", link);
        v("image", image);
    }
    static void operations(OperationList<CrossPromotionTile>& op);

    void created() override;
    void activated() override;
    void update() override;

    // Opens the link in the browser or store.
    void OpenLink();

private:
    // Hides the tile when ads are removed; true when it did.
    bool hideIfAdsRemoved();
};

}  // namespace wh
