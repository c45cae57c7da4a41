#pragma once
// The paint palette of a scene that shows vehicles, and each vehicle's paint
// materials, so that a vehicle model shows its stored colour whenever it is
// activated (the materials start from their authored colours on every run).

#include <string>
#include <vector>

#include "game/vehicles/playerStats.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class PaintPalette : public Component {
public:
    static constexpr const char* kTypeName = "PaintPalette";

    std::vector<Color> allColors;      // by colour id; 0 stands for the vehicle's default colour
    std::vector<playerStats> Players;  // paint materials by vehicle id

    template <class V>
    void fields(V& v) {
        v("allColors", allColors);
        v("Players", Players);
    }

    // The store key of a vehicle's current colour: "PlayerColor" + id + "playerStats".
    static std::string colorCurrentKey(int playerID);

    // Paints vehicle playerID with its stored colour; colour 0, or none stored,
    // is defaultColor. A colour outside the palette paints nothing and is logged.
    void applyStored(int playerID, const Color& defaultColor);
};

}  // namespace wh
