#pragma once
// Where the models on and below an object land on the screen: the rectangle
// round the corners of their boxes, as a camera sees them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/ModelLibrary.h"
#include "engine/render/ScreenRect.h"
#include "engine/render/ViewCamera.h"
#include "platform/drawing.h"
#include "platform/objects.h"

namespace wh::test {

inline ScreenRect screenBox(SceneObject& object, ModelLibrary& models, const ViewCamera& view, float w, float h) {
    float x0 = 1e9F, y0 = 1e9F, x1 = -1e9F, y1 = -1e9F;
    for (Model* m : object.findAllBelow<Model>(false)) {
        std::string error;
        const ModelData* data = models.load(m->file, error);
        EXPECT_NE(data, nullptr) << error;
        if (data == nullptr) continue;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local((corner & 1) != 0 ? data->boundsMax.x : data->boundsMin.x,
                             (corner & 2) != 0 ? data->boundsMax.y : data->boundsMin.y,
                             (corner & 4) != 0 ? data->boundsMax.z : data->boundsMin.z);
            Vec2 p;
            if (!view.project(m->transform().transformPoint(local), w, h, p)) continue;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

// The view of a scene's camera object, as the renderer sets it up.
inline SceneView cameraView(SceneObject& camera) {
    SceneView scene;
    scene.cameraPosition = camera.transform().position();
    scene.cameraRotation = camera.transform().rotation();
    scene.fieldOfView = camera.find<Camera>()->fieldOfView;
    return scene;
}

}  // namespace wh::test
