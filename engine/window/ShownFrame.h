#pragma once
// What one frame shows, built from the scene: the renderer's input (the 3D
// view and the interface list) and, kept on the window's side, the places
// the pointer can hit, in drawing order (the last one is on top).

#include <vector>

#include "engine/render/InterfaceList.h"
#include "engine/render/SceneView.h"
#include "engine/window/HitTarget.h"

namespace wh {

struct ShownFrame {
    int width = 0;
    int height = 0;
    float uiScale = 1.0F;  // pixels per reference pixel
    SceneView scene;
    InterfaceList ui;
    std::vector<HitTarget> targets;
    bool wheelShown = false;
    ScreenRect wheelRect;
    ScreenRect safeArea;              // where the user interface is laid out
    std::vector<ScreenRect> banners;  // the ad banners shown, as placed
};

}  // namespace wh
