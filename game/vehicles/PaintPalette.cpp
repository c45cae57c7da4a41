/*
 * Turns a vehicle id into the key of its saved colour and paints that vehicle's materials from the
 * number stored there. Both indices are checked before a material is touched, so a bad one leaves
 * the model as it was.
 */
#include "game/vehicles/PaintPalette.h"

#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

std::string PaintPalette::colorCurrentKey(int playerID) {
    // Vehicle 3 gives "PlayerColor3playerStats"; the garage saves through this same function.
    return composedKey("PlayerColor", {playerID}, "playerStats");
}

void PaintPalette::applyStored(int playerID, const Color& defaultColor) {
    if (playerID < 0 || static_cast<std::size_t>(playerID) >= Players.size()) {
        logError("PaintPalette on " + object().path() + ": vehicle " + std::to_string(playerID) +
                 " has no paint materials (Players holds " + std::to_string(Players.size()) + "); not painted");
        return;
    }
    const int stored = runtime().prefs().getInt(colorCurrentKey(playerID), 0);
    // Colour 0 skips the range check because it never indexes allColors, so it works even with an
    // empty palette.
    if (stored != 0 && (stored < 0 || static_cast<std::size_t>(stored) >= allColors.size())) {
        logError("PaintPalette on " + object().path() + ": stored colour " + std::to_string(stored) + " of vehicle " +
                 std::to_string(playerID) + " is not in the palette (" + std::to_string(allColors.size()) +
                 " colours); not painted");
        return;
    }
    const Color color = stored == 0 ? defaultColor : allColors[static_cast<std::size_t>(stored)];
    for (const MaterialRef& material : Players[static_cast<std::size_t>(playerID)].playerMat) {
        if (material) material->color = color;
    }
}

}  // namespace wh
