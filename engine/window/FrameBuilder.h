#pragma once
// Builds what a frame shows from the live scene in one walk of the tree,
// handing each object to the builder of each half: the 3D view and the user
// interface, laid out by its rectangles; then the ad network's banners and
// overlay and the consent dialog over both.
//
// Rules the content can rely on:
// - an object with a UiRect is a user-interface element, placed inside its
//   nearest ancestor element (or the screen); its local position moves it by
//   reference pixels and its local scale grows it about its centre;
// - a Tween punches the scale and fades its element in while it plays;
// - the screen's safe area holds every element, except that one stretched
//   across its parent draws to the parent's edges (see UiLayout);
// - a Label on an object outside the user interface floats in the world.
// SceneViewBuilder and InterfaceBuilder say what each half draws.

#include "engine/window/InterfaceBuilder.h"
#include "engine/window/ModelShelf.h"
#include "engine/window/OverlayBuilder.h"
#include "engine/window/SceneViewBuilder.h"
#include "engine/window/ShownFrame.h"
#include "engine/window/UiLayout.h"

namespace wh {

class Engine;
class ScreenOverlays;

// What the window itself remembers between frames and shows.
struct ScreenState {
    float wheelTurn = 0.0F;
    ScreenShape shape;
};

class FrameBuilder {
public:
    explicit FrameBuilder(const ScreenOverlays* overlays) : overlays_(overlays), scene_(models_) {}

    // Reads the model files of a tree that changed since the last frame (a scene
    // loaded, objects spawned), so that build() only looks them up.
    void stockModels(Engine& engine) { models_.stock(engine); }
    void build(Engine& engine, int width, int height, const ScreenState& state, ShownFrame& out);

private:
    struct Context;
    void visit(SceneObject& object, const Context& parent, ShownFrame& out);
    static void place(const SceneObject& object, const UiRect& rect, const Context& parent, Context& ctx);

    OverlayBuilder overlays_;
    ModelShelf models_;
    SceneViewBuilder scene_;
    InterfaceBuilder interface_;
    float textScale_ = 1.0F;  // the player's text size, read once a frame
};

}  // namespace wh
