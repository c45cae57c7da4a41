#pragma once
// Builds the frame's draw list from the live scene: shapes and the camera for
// the 3D view; the user interface laid out by its rectangles in hierarchy
// order (later siblings on top); the on-screen driving controls of the
// control type; the ad network's banners and overlay; the consent dialog.
//
// Rules the content can rely on:
// - an object with a UiRect is a user-interface element, placed inside its
//   nearest ancestor element (or the screen); its local position moves it by
//   reference pixels and its local scale grows it about its centre;
// - a Tween punches the scale and fades its element in while it plays;
// - a Button without an Image, and an on-screen control without one, get a
//   plain look of their own; an Image drawn and visible blocks the pointer;
// - the screen's safe area holds every element, except that one stretched
//   across its parent draws to the parent's edges (see UiLayout);
// - with the steering-wheel control type, the "left" and "right" on-screen
//   controls give way to one steering wheel where they stood;
// - a Label on an object outside the user interface floats in the world;
// - a Model draws its file in place of the object's shapes; its paint material
//   recolours the parts whose role is paint, and brake lights light while the
//   vehicle it belongs to brakes;
// - a GhostModel draws the models under its source once more at its pose, all
//   in its see-through colour, whether the source is switched on or not.

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/render/ModelLibrary.h"
#include "engine/window/DrawList.h"
#include "engine/window/UiLayout.h"
#include "platform/ghosts.h"
#include "platform/vehicle.h"

namespace wh {

class Engine;
class ScreenOverlays;

// What the window itself remembers between frames and shows.
struct ScreenState {
    float wheelTurn = 0.0F;
    ScreenShape shape;
};

class DrawListBuilder {
public:
    explicit DrawListBuilder(const ScreenOverlays* overlays) : overlays_(overlays) {}

    void build(Engine& engine, int width, int height, const ScreenState& state, DrawList& out);

private:
    struct Context;
    void visit(SceneObject& object, const Context& parent, DrawList& out);
    void element(SceneObject& object, Context& ctx, DrawList& out);
    void model(const Model& m, const SceneObject& object, const glm::mat4& world, DrawList& out);
    void controlLook(const OnScreenButton& control, const ScreenRect& rect, float alpha, DrawList& out);
    void sliderLook(const Slider& slider, const ScreenRect& rect, float alpha, float unit, DrawList& out);
    void sketchLook(const Sketch& sketch, const ScreenRect& r, float alpha, float unit, DrawList& out);
    void particles(const Particles& puffs, const glm::mat4& world, DrawList& out);
    void ghost(const GhostModel& g, DrawList& out);
    void ghostParts(const SceneObject& object, const glm::mat4& world, Color color, DrawList& out);
    void frame(const Camera& camera, DrawList& out);
    void gatherBounds(const SceneObject& object, const glm::mat4& world, Vec3& lo, Vec3& hi);
    void banners(DrawList& out, const ScreenRect& area);
    void overlay(DrawList& out);
    void consentDialog(DrawList& out);

    const ScreenOverlays* overlays_;
    std::unique_ptr<ModelLibrary> models_;
    std::filesystem::path modelsDir_;
    std::set<std::string> reported_;  // model faults already logged, by object and file
    ControlType controlType_ = ControlType::Buttons;
    float wheelTurn_ = 0.0F;
    bool wheelMode_ = false;
    float textScale_ = 1.0F;  // the player's text size, read once a frame
    bool wheelFound_ = false;
    ScreenRect wheelArea_;
    std::size_t wheelCommand_ = 0;
    std::size_t wheelTarget_ = 0;
    const Camera* camera_ = nullptr;  // the one drawn from, this frame
};

}  // namespace wh
