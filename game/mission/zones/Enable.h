#pragma once
// A water target that hands play back to the vehicle and completes the
// mission once its bar is full.

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class Enable : public Component {
public:
    static constexpr const char* kTypeName = "Enable";
    static constexpr float kFillRate = 0.2F;  // bar per second of physics time

    Handle<Image> Health;
    Handle<SceneObject> Paritcal_Scale;  // transform
    Handle<SceneObject> Car_canvas;
    Handle<SceneObject> Car_camera;
    Handle<SceneObject> First_person_Data;
    Handle<SceneObject> Car;

    template <class V>
    void fields(V& v) {
        v("Health", Health);
        v("Paritcal_Scale", Paritcal_Scale);
        v("Car_canvas", Car_canvas);
        v("Car_camera", Car_camera);
        v("First_person_Data", First_person_Data);
        v("Car", Car);
    }

    void activated() override;
    void triggerStay(Collider& other) override;

private:
    RefCheck refs_;
    bool missionCompleted_ = false;  // the completion is called once, not on every step while water stays
};

}  // namespace wh
