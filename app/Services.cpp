/*
 * Prepares a run in three independent steps: registering component types, merging ad settings and
 * building the services. The merged settings reach the ad network through ServiceOptions. The
 * built services own each object, while BuiltServices also keeps raw pointers to the concrete ad
 * network, consent and analytics for callers that need more than the interface. Failures come back
 * as a return value with the reason in error.
 */
#include "app/Services.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/runtime/EngineTypes.h"
#include "engine/sdk/GhostFolder.h"
#include "engine/sdk/JsonlAnalytics.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalConsent.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/vehicle/PhysicsAndVehicles.h"
#include "game/GameTypes.h"

namespace wh {

void registerAllTypes() {
    registerEngineTypes();
    registerPhysicsAndVehicleTypes();
    registerGameTypes();
}

bool readAdSettings(const ContentConfig& config, const std::string& overrides, AdNetworkSettings& out,
                    std::string& error) {
    // A missing section is no error and leaves out as the caller filled it. The overrides come
    // second so that they win; if they fail, out already holds the file's settings.
    if (const nlohmann::json* ads = config.section("ads"); ads != nullptr && !out.applyJson(*ads, error)) {
        error = "content/config.json: ads: " + error;
        return false;
    }
    if (!out.applyText(overrides, error)) {
        error = "--ads: " + error;
        return false;
    }
    return true;
}

std::optional<BuiltServices> buildServices(const ServiceOptions& options, std::string& error) {
    BuiltServices built;
    // Only the store moves to memory: consent, analytics and ghosts are still given saveDir.
    if (options.memoryStore) {
        built.services.store = std::make_unique<MemoryStore>();
    } else {
        auto opened = SqliteStore::open(options.saveDir);
        if (!opened.store) {
            error = opened.error;
            return std::nullopt;
        }
        built.storeNotice = opened.store->notice();
        // A read-only save: the game goes on, and the player is told it will not keep progress.
        if (!opened.store->lastError().empty()) {
            built.storeNotice += (built.storeNotice.empty() ? "" : "\n") + std::string("Progress will not be saved: ") +
                                 opened.store->lastError();
        }
        built.services.store = std::move(opened.store);
    }
    auto ads = std::make_unique<LocalAdNetwork>(options.ads);
    // Taken before the move below empties the unique_ptr; the object itself stays put, so this
    // pointer and the one in advanceAds hold while services.ads owns it.
    built.adNetwork = ads.get();
    built.services.advanceAds = [network = ads.get()](double now) { network->advance(now); };
    built.services.ads = std::move(ads);
    auto consent = std::make_unique<LocalConsent>(options.saveDir, options.consentForm);
    built.consent = consent.get();
    built.services.consent = std::move(consent);
    // The analytics clock is real time since the run began.
    const auto start = std::chrono::steady_clock::now();
    // Captures start by value, since the clock is called after this function has returned.
    auto analytics = std::make_unique<JsonlAnalytics>(options.saveDir, [start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    built.analytics = analytics.get();
    built.services.analytics = std::move(analytics);
    built.services.ghosts = std::make_unique<GhostFolder>(options.saveDir / "ghosts", options.contentDir);
    built.services.physics = makePhysicsWorld();
    if (!options.physics) built.services.physics.reset();
    return built;
}

}  // namespace wh
