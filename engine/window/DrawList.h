#pragma once
// What one frame shows, as plain data built from the scene: the 3D view,
// the user-interface commands in drawing order, and the places the pointer
// can hit. The renderer reads only this; nothing here calls SDL or GL.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/particles.h"
#include "platform/ui.h"

#include <glm/mat4x4.hpp>

namespace wh {

class OnScreenButton;
struct ModelData;

// A rectangle of the screen in pixels, y down from the top left.
struct ScreenRect {
    float x = 0.0F;
    float y = 0.0F;
    float w = 0.0F;
    float h = 0.0F;

    float right() const { return x + w; }
    float bottom() const { return y + h; }
    Vec2 centre() const { return {x + w * 0.5F, y + h * 0.5F}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// One shape to draw: a unit mesh of its form placed by model.
struct DrawShape {
    ShapeForm form = ShapeForm::Box;
    glm::mat4 model{1.0F};
    Color color;
};

// One placed model; the model data outlives the frame (the renderer keeps
// its upload by this pointer).
struct DrawModel {
    const ModelData* model = nullptr;
    glm::mat4 world{1.0F};
    bool hasPaint = false;
    Color paint;                          // for the materials marked as paint
    float brake = 0.0F;                   // glow of the brake-light materials, 0..1
    Color ghost{1.0F, 1.0F, 1.0F, 0.0F};  // a ghost's colour: with alpha above 0 every part takes it
};

// One camera-facing particle.
struct DrawParticle {
    Vec3 position{0.0F};
    float size = 0.3F;  // metres across
    Color color;
    bool glow = false;  // adds light instead of covering
};

struct SceneView {
    bool hasCamera = false;
    Vec3 cameraPosition{0.0F};
    Quat cameraRotation = identityRotation();
    float fieldOfView = 60.0F;
    Color background{0.12F, 0.14F, 0.18F, 1.0F};
    std::vector<DrawShape> shapes;
    std::vector<DrawModel> models;
    std::vector<DrawParticle> particles;
};

struct UiCommand {
    enum class Kind {
        Fill,   // rect filled with color, cut by fill amount and method
        Frame,  // outline of rect, thickness pixels
        Text,   // text centred in rect (wrapped to its width)
        Wheel,  // the on-screen steering wheel in rect, turned by turn
        Line,   // from points[0] to points[1], thickness pixels across
        Shape,  // convex shape with corners points, filled with color
    };
    Kind kind = Kind::Fill;
    ScreenRect rect;
    Color color;
    std::string picture;  // a Fill drawn from this picture of the content, tinted by color
    float fill = 1.0F;
    ImageFill fillMethod = ImageFill::Horizontal;
    float thickness = 2.0F;
    std::string text;
    float fontPixels = 24.0F;
    float leastPixels = 0.0F;  // Text grown by the text scale: may shrink to this to fit rect; 0: never
    float turn = 0.0F;         // -1 .. 1
    std::vector<Vec2> points;  // screen pixels
};

// A place the pointer can press, in drawing order (the last one is on top).
struct HitTarget {
    enum class Kind {
        Blocker,  // takes the press and does nothing (panels, banners, dialogs)
        Button,   // click on release; may also be an on-screen control
        Slider,
        Control,       // an on-screen driving control, held while pressed
        Wheel,         // the steering wheel, turned by dragging
        OverlayClose,  // closes the full-screen ad
        OverlayBody,   // a tap on the full-screen ad
        ConsentAccept,
        ConsentDecline,
    };
    Kind kind = Kind::Blocker;
    ScreenRect rect;   // where a press hits: for a slider, its track with the knob past either end
    ScreenRect track;  // a slider's track, which maps the pointer to the value
    Handle<Button> button;
    Handle<Slider> slider;
    Handle<OnScreenButton> control;
};

// A label in the 3D world, drawn at the screen point of its object.
struct WorldLabel {
    Vec3 position{0.0F};
    std::string text;
    float fontPixels = 24.0F;
    Color color;
};

struct DrawList {
    int width = 0;
    int height = 0;
    float uiScale = 1.0F;  // pixels per reference pixel
    int qualityLevel = 4;  // the engine's quality level
    SceneView scene;
    // Labels on scene objects outside the user interface, drawn over the 3D view.
    std::vector<WorldLabel> worldLabels;
    std::vector<UiCommand> ui;
    std::vector<HitTarget> targets;
    bool wheelShown = false;
    ScreenRect wheelRect;
    ScreenRect safeArea;              // where the user interface is laid out
    std::vector<ScreenRect> banners;  // the ad banners shown, as placed
};

}  // namespace wh
