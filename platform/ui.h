#pragma once
// The user-interface model: labels, images, buttons, sliders and the layout
// rectangle that places an element by anchors within its parent.

#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/prefs.h"
#include "platform/registry.h"

namespace wh {

// The player's text size in per cent of the authored font sizes, stored under
// kTextScaleKey; a value outside 100 to kLargestTextScale draws at 100.
inline constexpr const char* kTextScaleKey = "TextScale";
inline constexpr int kLargestTextScale = 150;
inline int textScalePercent(const KeyValueStore& prefs) {
    const int stored = prefs.getInt(kTextScaleKey, 100);
    return stored >= 100 && stored <= kLargestTextScale ? stored : 100;
}

// Places a user-interface element inside its parent's rectangle (the whole
// screen for a top-level element). Anchors are fractions of the parent
// (0,0 bottom left .. 1,1 top right); offsets are pixels of a 1280x720
// reference screen added to the anchored corners.
class UiRect final : public Component {
public:
    static constexpr const char* kTypeName = "UiRect";
    Vec2 anchorMin{0.5F, 0.5F};
    Vec2 anchorMax{0.5F, 0.5F};
    Vec2 offsetMin{-50.0F, -20.0F};
    Vec2 offsetMax{50.0F, 20.0F};

    template <class V>
    void fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("offsetMin", offsetMin);
        v("offsetMax", offsetMax);
    }
};

class Label : public Component {
public:
    static constexpr const char* kTypeName = "Label";
    std::string text;
    Color color{1.0F, 1.0F, 1.0F, 1.0F};
    int fontSize = 24;

    template <class V>
    void fields(V& v) {
        v("text", text);
        v("color", color);
        v("fontSize", fontSize);
    }
};

enum class ImageFill { Horizontal, Radial };
inline std::span<const char* const> enumNames(ImageFill) {
    static constexpr const char* kNames[] = {"Horizontal", "Radial"};
    return kNames;
}

class Image : public Component {
public:
    static constexpr const char* kTypeName = "Image";
    Color color{1.0F, 1.0F, 1.0F, 1.0F};
    bool drawn = true;
    std::string picture;      // name of a picture of the content, or empty for a plain panel
    std::string heldPicture;  // shown instead while its button or on-screen control is held; empty: shaded
    ImageFill fillMethod = ImageFill::Horizontal;

    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1.
    void setFillAmount(float amount);

    template <class V>
    void fields(V& v) {
        v("color", color);
        v("drawn", drawn);
        v("picture", picture);
        v("heldPicture", heldPicture);
        v("fillMethod", fillMethod);
        v("fillAmount", fillAmount_);
    }

private:
    float fillAmount_ = 1.0F;
};

class Button : public Component {
public:
    static constexpr const char* kTypeName = "Button";
    bool interactable = true;
    Event onClick;

    // Adds a click handler at run time (the authored bindings stay).
    void addClickHandler(std::function<void()> handler) { onClick.addListener(std::move(handler)); }
    // A click by the player: nothing happens unless the button is interactable
    // and active in the hierarchy.
    void click();
    // Drawn pressed (set by the window while the pointer holds it).
    bool pressedLook = false;

    template <class V>
    void fields(V& v) {
        v("interactable", interactable);
        v("onClick", onClick);
    }
    static void operations(OperationList<Button>& op);
};

class Slider : public Component {
public:
    static constexpr const char* kTypeName = "Slider";
    float minValue = 0.0F;
    float maxValue = 2.0F;
    bool wholeNumbers = true;
    Event onValueChanged;

    float value() const { return value_; }
    // Clamps to the range (and rounds for whole numbers); fires
    // onValueChanged when the value changes.
    void setValue(float v);
    // Sets the value without firing the event.
    void setValueWithoutNotify(float v);

    template <class V>
    void fields(V& v) {
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("wholeNumbers", wholeNumbers);
        v("value", value_);
        v("onValueChanged", onValueChanged);
    }

private:
    float value_ = 0.0F;
};

// Lines and filled shapes drawn by a component at run time (a map, a gauge),
// in the element's own square: (0,0) its bottom left, (1,1) its top right.
// Lines are cut at the element's edges; a shape is filled as a fan from its
// first corner (convex, or every corner seen from the first) and drawn as given.
class Sketch final : public Component {
public:
    static constexpr const char* kTypeName = "Sketch";

    struct Stroke {
        std::vector<Vec2> points;  // a line through them, or the corners of a shape
        Color color{1.0F, 1.0F, 1.0F, 1.0F};
        float width = 2.0F;  // reference pixels, for lines
        bool filled = false;
    };
    std::vector<Stroke> strokes;  // in drawing order

    // A picture kept between frames and drawn as one image under the strokes,
    // turned and cut at the element's edges (a map's roads). The drawing side
    // makes it from its strokes once, and again only when they are replaced.
    struct Backdrop {
        std::shared_ptr<const std::vector<Stroke>> strokes;  // in the picture's own square; null: none
        Vec2 centre{0.5F};                                   // the picture's centre in the element's square
        float side = 1.0F;                                   // the picture's side in element sides
        float turn = 0.0F;                                   // radians, anticlockwise

        // Where a point of the picture's square stands in the element's.
        Vec2 place(Vec2 p) const {
            const Vec2 d = (p - Vec2(0.5F)) * side;
            const float c = std::cos(turn);
            const float s = std::sin(turn);
            return centre + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
        }
    };
    Backdrop backdrop;

    template <class V>
    void fields(V&) {}
};

}  // namespace wh
