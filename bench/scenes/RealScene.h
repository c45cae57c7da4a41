#pragma once
// A real scene of the game's content, started as a run would reach it: the
// splash scene's start-up objects first, then the scene, with the stored mode
// and vehicle a gameplay scene needs. Shared by the scene benchmarks and the
// callgrind frame.

#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "game/progress/Qor_SecretData.h"
#include "support/TestEngine.h"

namespace wh::bench {

// The game's scenes in the order a player meets them.
inline const std::vector<std::string>& gameScenes() {
    static const std::vector<std::string> kScenes = {"Qor_SplashScene", "Qor_Menu", "Qor_PlayerSelection",
                                                     "Qor_SelectLevel", "GamePlay", "FlyingMode"};
    return kScenes;
}

inline test::TestEngineOptions realContent(bool physics) {
    test::TestEngineOptions o;
    o.realContent = true;
    o.physics = physics;
    o.seed = 7;
    o.ads = "fill=1,latency=0,length=1,fail-open=0";
    return o;
}

// Career mission 1 with the first vehicle in the gameplay scene, the first
// flying mission in the flying scene.
inline void storeFor(test::TestEngine& t, const std::string& scene) {
    if (scene == "GamePlay" || scene == "FlyingMode") {
        t.store().setInt("Mode", scene == "GamePlay" ? 1 : 3);
        t.store().setInt("selectedPlayer", 0);
        Qor_SecretData::Instance().CurrentMission = 0;
    }
}

// False (with why) when the content lacks the scene or it does not load.
inline bool startScene(test::TestEngine& t, const std::string& scene, std::string& why) {
    if (!t.engine().tree().sceneExists(scene)) {
        why = "the content has no " + scene + " scene yet";
        return false;
    }
    storeFor(t, scene);
    if (scene != "Qor_SplashScene") {
        if (!t.loadScene("Qor_SplashScene")) {
            why = "the splash scene does not load";
            return false;
        }
        t.frame();
    }
    if (!t.loadScene(scene)) {
        why = scene + " does not load";
        return false;
    }
    return true;
}

}  // namespace wh::bench
