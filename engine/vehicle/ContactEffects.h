#pragma once
// Sparks or dust where the driven vehicle knocks into something: a hard hit
// throws sparks, a scrape or a light knock a puff of dust, as many as the hit
// was hard. The two Particles are the content's; they emit nothing of their
// own (rate 0) and are moved to each hit.

#include "platform/handle.h"
#include "platform/particles.h"
#include "platform/vehicle.h"

namespace wh {

class ContactEffects : public Component {
public:
    static constexpr const char* kTypeName = "ContactEffects";
    Handle<Particles> sparks;
    Handle<Particles> dust;
    float sparksFrom = 5.0F;  // change of speed (m/s) from which a hit throws sparks

    template <class V>
    void fields(V& v) {
        v("sparks", sparks);
        v("dust", dust);
        v("sparksFrom", sparksFrom);
    }

    void update() override;

    // Particles a hit of this strength throws.
    static int puffFor(float strength);

private:
    Handle<VehicleController> watching_;
    int seenHits_ = 0;
};

}  // namespace wh
