#pragma once
// Places user-interface rectangles on a screen of any shape: offsets are
// pixels of the 1280x720 reference screen, scaled so that the reference
// screen fits the real one (and, where the display's density is known, no
// larger than on a phone, so a big tablet shows more room rather than bigger
// buttons). The safe area keeps what the player reads and touches clear of
// notches and rounded corners; an element stretched across its parent still
// draws to the parent's edges (a bar, a backdrop), but lays its children out
// in the safe area.

#include <vector>

#include "engine/render/ScreenRect.h"
#include "platform/ads.h"
#include "platform/ui.h"

namespace wh {

// Pixels at the screen's edges that are covered or cut off.
struct Insets {
    float left = 0.0F;
    float top = 0.0F;
    float right = 0.0F;
    float bottom = 0.0F;
};

// What the layout knows of the display beyond its size in pixels.
struct ScreenShape {
    Insets safeArea;
    float dpi = 0.0F;  // pixels per inch; 0 when unknown
};

// Where an element is drawn and where its children are laid out.
struct Placement {
    ScreenRect drawn;
    ScreenRect area;
};

class UiLayout {
public:
    static constexpr float kReferenceWidth = 1280.0F;
    static constexpr float kReferenceHeight = 720.0F;
    // Pixels per inch at which one reference pixel is drawn as on a phone: a
    // 120-pixel control is then about 15 mm across.
    static constexpr float kPhoneDpi = 200.0F;

    // Pixels per reference pixel on a screen of width x height.
    static float scaleFor(int width, int height, float dpi = 0.0F);
    // The whole screen, its safe area inside.
    static Placement screen(int width, int height, const Insets& safeArea);
    // The rectangle of rect inside parent; unit is pixels per reference pixel.
    static ScreenRect place(const UiRect& rect, const ScreenRect& parent, float unit);
    // An element inside its parent's placement, keeping the safe area.
    static Placement place(const UiRect& rect, const Placement& parent, float unit);
    // rect grown or shrunk by factor about its centre.
    static ScreenRect scaled(const ScreenRect& rect, float factor);
    // Where a banner of width x height screen points stands at its anchor.
    static ScreenRect banner(int width, int height, AdAnchor anchor, const ScreenRect& area, float unit);
    // A w x h spot inside area that overlaps none of taken: the corners first,
    // then the middles of the edges; the top left corner when none is free.
    static ScreenRect freeSpot(float w, float h, const ScreenRect& area, const std::vector<ScreenRect>& taken);
    static bool overlap(const ScreenRect& a, const ScreenRect& b);
};

}  // namespace wh
