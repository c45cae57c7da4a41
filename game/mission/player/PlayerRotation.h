#pragma once
// Turns the active object tagged "Player" about its own vertical axis while
// turning is switched on (StartRotation .. StopRotation).

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class PlayerRotation : public Component {
public:
    static constexpr const char* kTypeName = "PlayerRotation";

    float rotationSpeed = 90.0F;  // degrees per second; the sign gives the direction
    bool isRotating = false;
    Handle<SceneObject> Player;  // looked up every frame
    float currentRotationSpeed = 0.0F;

    template <class V>
    void fields(V& v) {
        v("rotationSpeed", rotationSpeed);
        v("isRotating", isRotating);
        v("Player", Player);
        v("currentRotationSpeed", currentRotationSpeed);
    }
    static void operations(OperationList<PlayerRotation>& op);

    void update() override;

    void StartRotation();
    void StopRotation();

private:
    RefCheck refs_;
};

}  // namespace wh
