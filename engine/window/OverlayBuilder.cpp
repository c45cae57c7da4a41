/*
 * Appends up to three layers to a frame, in the order banners, full-screen ad, consent dialog, so
 * that each lies over the one before and over the game's interface already in out. The two
 * full-screen layers first add a target over the whole window and then the smaller ones for their
 * buttons, so this order decides what a press reaches. Sizes are in reference pixels times
 * out.uiScale.
 */
#include "engine/window/OverlayBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ScreenOverlays.h"
#include "engine/window/UiCommands.h"
#include "engine/window/UiLayout.h"

namespace wh {

void OverlayBuilder::build(const ScreenRect& area, ShownFrame& out) const {
    // The methods below use overlays_ without a check of their own and rely on this one.
    if (overlays_ == nullptr) return;
    banners(area, out);
    fullScreenAd(out);
    consentDialog(out);
}

void OverlayBuilder::banners(const ScreenRect& area, ShownFrame& out) const {
    const float s = out.uiScale;
    for (const BannerPlaceholder& b : overlays_->visibleBanners()) {
        const ScreenRect r = UiLayout::banner(b.width, b.height, b.anchor, area, s);
        out.banners.push_back(r);
        out.ui.push_back(fillCommand(r, Color{0.93F, 0.93F, 0.9F, 1.0F}));
        // The border stays at least one pixel wide: at a scale of 0.3 it would be 0.6 and is
        // raised to 1.
        out.ui.push_back(frameCommand(r, Color{0.45F, 0.45F, 0.42F, 1.0F}, std::max(1.0F, 2.0F * s)));
        const Color ink{0.25F, 0.25F, 0.25F, 1.0F};
        if (b.size == AdSize::Banner) {
            out.ui.push_back(textCommand(r, "Ad \u00B7 " + b.adUnit, 16.0F * s, ink));
        } else {
            // Larger formats have room for two lines: the title is set in the upper 60% of the
            // height, the unit's name between 55% and 85%.
            out.ui.push_back(textCommand(ScreenRect{r.x, r.y, r.w, r.h * 0.6F}, "Ad", 40.0F * s, ink));
            out.ui.push_back(
                textCommand(ScreenRect{r.x, r.y + r.h * 0.55F, r.w, r.h * 0.3F}, b.adUnit, 16.0F * s, ink));
        }
        // Keeps a press on the banner from reaching a button that lies under it.
        out.targets.push_back(HitTarget::at(HitTarget::Kind::Blocker, r));
    }
}

void OverlayBuilder::fullScreenAd(ShownFrame& out) const {
    const auto info = overlays_->currentOverlay();
    if (!info) return;
    const float s = out.uiScale;
    // The whole window, not the safe area, so that the edges outside it are covered too.
    const ScreenRect all{0.0F, 0.0F, static_cast<float>(out.width), static_cast<float>(out.height)};
    out.ui.push_back(fillCommand(all, Color{0.07F, 0.08F, 0.11F, 0.97F}));
    const Color ink{0.95F, 0.95F, 0.95F, 1.0F};
    const float h = all.h;
    out.ui.push_back(textCommand(ScreenRect{0.0F, h * 0.22F, all.w, 70.0F * s},
                                 info->rewarded() ? "Rewarded video" : "Advertisement", 48.0F * s, ink));
    out.ui.push_back(textCommand(ScreenRect{all.w * 0.1F, h * 0.42F, all.w * 0.8F, 60.0F * s}, info->description,
                                 22.0F * s, Color{0.7F, 0.72F, 0.78F, 1.0F}));
    if (info->rewarded()) {
        // Rounded up, so the last second still counts: 4.2 left shows 5 and 0.3 shows 1; 0 appears
        // only once no time is left.
        const int left = static_cast<int>(std::ceil(info->secondsLeft));
        out.ui.push_back(textCommand(ScreenRect{0.0F, h * 0.6F, all.w, 50.0F * s},
                                     "Reward in " + std::to_string(left) + " s", 32.0F * s,
                                     Color{1.0F, 0.82F, 0.3F, 1.0F}));
    }
    // Added before the close box, whose target then lies on top; the other way round the body
    // would cover it.
    out.targets.push_back(HitTarget::at(HitTarget::Kind::OverlayBody, all));
    const float side = 64.0F * s;
    // In the top right corner, 16 in from both edges: at scale 1 in a window 1280 wide it spans x
    // 1200..1264 and y 16..80.
    const ScreenRect close{all.w - side - 16.0F * s, 16.0F * s, side, side};
    out.ui.push_back(fillCommand(close, Color{0.85F, 0.85F, 0.88F, 1.0F}));
    out.ui.push_back(textCommand(close, "X", 34.0F * s, Color{0.1F, 0.1F, 0.12F, 1.0F}));
    out.targets.push_back(HitTarget::at(HitTarget::Kind::OverlayClose, close));
}

void OverlayBuilder::consentDialog(ShownFrame& out) const {
    if (!overlays_->consentPending()) return;
    const float s = out.uiScale;
    const ScreenRect all{0.0F, 0.0F, static_cast<float>(out.width), static_cast<float>(out.height)};
    out.ui.push_back(fillCommand(all, Color{0.0F, 0.0F, 0.0F, 0.6F}));
    // Takes every press that misses the two answers, so neither the game nor an ad underneath
    // reacts while the question is open.
    out.targets.push_back(HitTarget::at(HitTarget::Kind::Blocker, all));
    const float pw = 700.0F * s;
    const float ph = 340.0F * s;
    // Centred in the window: at scale 1 in 1280 by 720 the panel starts at (290, 190).
    const ScreenRect panel{(all.w - pw) * 0.5F, (all.h - ph) * 0.5F, pw, ph};
    out.ui.push_back(fillCommand(panel, Color{0.96F, 0.96F, 0.97F, 1.0F}));
    out.ui.push_back(frameCommand(panel, kOutline, 3.0F * s));
    const Color ink{0.12F, 0.13F, 0.16F, 1.0F};
    out.ui.push_back(
        textCommand(ScreenRect{panel.x, panel.y + 20.0F * s, pw, 50.0F * s}, "Your privacy", 34.0F * s, ink));
    out.ui.push_back(textCommand(ScreenRect{panel.x + 40.0F * s, panel.y + 80.0F * s, pw - 80.0F * s, 130.0F * s},
                                 "This game shows ads. May the ad network use data from this device to choose the "
                                 "ads you see? You can play either way.",
                                 22.0F * s, ink));
    consentButtons(panel, s, out);
}

// Sets the two answers 20 to either side of the panel's middle, in equal size. For a 700 by 340
// panel at (290, 190) and scale 1, decline spans x 400..620 and accept 660..880, both from y 438
// to 502.
void OverlayBuilder::consentButtons(const ScreenRect& panel, float s, ShownFrame& out) {
    const float bw = 220.0F * s;
    const float bh = 64.0F * s;
    const float by = panel.bottom() - bh - 28.0F * s;
    const ScreenRect decline{panel.x + panel.w * 0.5F - bw - 20.0F * s, by, bw, bh};
    const ScreenRect accept{panel.x + panel.w * 0.5F + 20.0F * s, by, bw, bh};
    out.ui.push_back(fillCommand(decline, Color{0.62F, 0.64F, 0.68F, 1.0F}));
    out.ui.push_back(textCommand(decline, "Decline", 26.0F * s, Color{1.0F, 1.0F, 1.0F, 1.0F}));
    out.ui.push_back(fillCommand(accept, Color{0.2F, 0.62F, 0.32F, 1.0F}));
    out.ui.push_back(textCommand(accept, "Accept", 26.0F * s, Color{1.0F, 1.0F, 1.0F, 1.0F}));
    out.targets.push_back(HitTarget::at(HitTarget::Kind::ConsentDecline, decline));
    out.targets.push_back(HitTarget::at(HitTarget::Kind::ConsentAccept, accept));
}

}  // namespace wh
