#pragma once
// What the ad network and the consent form put over the game, added on top
// of a frame: the banners as placed in the safe area, the full-screen ad
// with its close box, and the consent dialog, each with the places a press
// lands on.

#include "engine/window/ShownFrame.h"

namespace wh {

class ScreenOverlays;

class OverlayBuilder {
public:
    explicit OverlayBuilder(const ScreenOverlays* overlays) : overlays_(overlays) {}

    // area: the safe area the banners are placed in.
    void build(const ScreenRect& area, ShownFrame& out) const;

private:
    void banners(const ScreenRect& area, ShownFrame& out) const;
    void fullScreenAd(ShownFrame& out) const;
    void consentDialog(ShownFrame& out) const;
    static void consentButtons(const ScreenRect& panel, float s, ShownFrame& out);

    const ScreenOverlays* overlays_;
};

}  // namespace wh
