/*
 * Turns a scene value into its name by using its number as an index into the name table: 2 gives
 * "Qor_PlayerSelection", while 6 is logged and gives an empty string.
 */
#include "game/frontend/Scenes.h"

#include "platform/log.h"

namespace wh {

std::string sceneName(Scenes scene) {
    const auto names = enumNames(scene);
    const int index = static_cast<int>(scene);
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) {
        logError("scene number " + std::to_string(index) + " is not one of the six scenes (0..5); nothing is loaded");
        return {};
    }
    return names[static_cast<std::size_t>(index)];
}

}  // namespace wh
