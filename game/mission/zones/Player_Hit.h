#pragma once
// The parking zone: a "Player" body staying inside fills the bar and is slowed
// down; a full bar hands play over from the vehicle to the on-foot character
// behind a 2-second black cover.

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class Player_Hit : public Component {
public:
    static constexpr const char* kTypeName = "Player_Hit";
    static constexpr float kFillRate = 0.3F;      // bar per second of physics time
    static constexpr float kParkingDrag = 5.0F;   // linear drag of a parking vehicle, never restored
    static constexpr float kCoverSeconds = 2.0F;  // black cover before the on-foot part

    Handle<Image> Fill_Image;
    Handle<SceneObject> Black_Screen;
    Handle<SceneObject> First_Person_Data;
    Handle<SceneObject> Car_Data;
    Handle<SceneObject> Car_Camera;
    Handle<SceneObject> Parking_Point;
    Handle<SceneObject> Indicators;
    Handle<SceneObject> first_person;  // transform
    Handle<SceneObject> spawn_point;   // transform
    Handle<SceneObject> Partical;
    Handle<SceneObject> Box;

    template <class V>
    void fields(V& v) {
        v("Fill_Image", Fill_Image);
        v("Black_Screen", Black_Screen);
        v("First_Person_Data", First_Person_Data);
        v("Car_Data", Car_Data);
        v("Car_Camera", Car_Camera);
        v("Parking_Point", Parking_Point);
        v("Indicators", Indicators);
        v("first_person", first_person);
        v("spawn_point", spawn_point);
        v("Partical", Partical);
        v("Box", Box);
    }
    static void operations(OperationList<Player_Hit>& op);

    void triggerStay(Collider& other) override;

    // The end of the hand-over, 2 seconds after the bar filled.
    void Wait();

private:
    void parked(Collider& other);

    RefCheck refs_;
};

}  // namespace wh
