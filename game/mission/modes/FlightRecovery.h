#pragma once
// What helps a pilot who got into trouble, on the flying HUD: a word while
// the aircraft is held down at its ceiling, a word after a crash, and the
// reset (bound with the car reset's penalty) that puts the aircraft back on
// its course: in the air before the course point it flies for, at a speed
// that flies, or on the runway when no point is left.

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class FlightRecovery : public Component {
public:
    static constexpr const char* kTypeName = "FlightRecovery";
    Handle<SceneObject> CeilingWord;  // shown while the aircraft is held down at the ceiling
    Handle<SceneObject> CrashWord;    // shown from a crash to the next reset
    Handle<SceneObject> Runway;       // where a reset with no course point left puts it
    float BackFromPoint = 150.0F;     // metres before the course point
    float CruiseShare = 0.55F;        // of the top speed, given in the air

    template <class V>
    void fields(V& v) {
        v("CeilingWord", CeilingWord);
        v("CrashWord", CrashWord);
        v("Runway", Runway);
        v("BackFromPoint", BackFromPoint);
        v("CruiseShare", CruiseShare);
    }
    static void operations(OperationList<FlightRecovery>& op);

    void update() override;
    void ResetFlight();

private:
    RefCheck refs_;
    int seenCrashes_ = -1;
};

}  // namespace wh
