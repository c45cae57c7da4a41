#pragma once
// Paper confetti over a result panel: coloured slips that tumble down from
// above the screen, each spinning in the screen's plane and flipping over
// (narrowing, and darker on its back), swaying as it falls. Drawn into the
// sketch of its own element, whose authored size is reference pixels (see
// UiRect); it should reach past every screen shape. With reduced motion the
// slips lie still where they start, scattered over the top of the element.
// Its own random sequence, so the game's random numbers stay as they were.

#include <cstdint>
#include <vector>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class Confetti : public Component {
public:
    static constexpr const char* kTypeName = "Confetti";

    int Count = 140;
    float FallSpeed = 150.0F;  // reference pixels a second, the slowest slip's

    template <class V>
    void fields(V& v) {
        v("Count", Count);
        v("FallSpeed", FallSpeed);
    }

    struct Slip {
        Vec2 at{0.0F};  // reference pixels from the element's bottom left
        float fall = 0.0F;
        float spin = 0.0F;  // radians, in the screen's plane
        float spinRate = 0.0F;
        float flip = 0.0F;  // radians about the slip's long side
        float flipRate = 0.0F;
        float sway = 0.0F;  // phase
        Vec2 size{14.0F, 8.0F};
        Color color{1.0F, 1.0F, 1.0F, 1.0F};
    };
    const std::vector<Slip>& slips() const { return slips_; }
    bool still() const { return still_; }

    void activated() override;
    void update() override;

private:
    Vec2 area() const;
    void scatter(Vec2 size);
    void move(float dt, Vec2 size);
    void draw(Vec2 size);
    float unit();  // uniform in [0, 1)

    std::vector<Slip> slips_;
    bool still_ = false;
    std::uint32_t seed_ = 0x2545F491U;
};

}  // namespace wh
