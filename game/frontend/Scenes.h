#pragma once
// The six scenes of the game. A value's name is the name of its scene.

#include <span>
#include <string>

namespace wh {

enum class Scenes {
    Qor_SplashScene = 0,
    Qor_Menu = 1,
    Qor_PlayerSelection = 2,
    Qor_SelectLevel = 3,
    GamePlay = 4,
    FlyingMode = 5
};

inline std::span<const char* const> enumNames(Scenes) {
    static constexpr const char* kNames[] = {"Qor_SplashScene", "Qor_Menu", "Qor_PlayerSelection",
                                             "Qor_SelectLevel", "GamePlay", "FlyingMode"};
    return kNames;
}

// The one conversion from a value to its scene name that every screen uses.
// A value outside the enumeration gives an empty name, which the engine refuses.
std::string sceneName(Scenes scene);

}  // namespace wh
