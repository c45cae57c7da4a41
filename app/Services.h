#pragma once
// Wires the engine's services for a run: the store, the local SDKs, physics
// and (with a display) the window.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/sdk/AdNetworkSettings.h"

namespace wh {

class JsonlAnalytics;
class LocalAdNetwork;
class LocalConsent;

struct ServiceOptions {
    std::filesystem::path saveDir;     // the store, analytics and consent files live here
    std::filesystem::path contentDir;  // the ghosts are refused when made with other content
    bool memoryStore = false;          // keep the store in memory (tests)
    AdNetworkSettings ads;
    bool consentForm = false;  // someone can answer the consent form (the window)
    bool physics = true;
};

struct BuiltServices {
    EngineServices services;
    LocalAdNetwork* adNetwork = nullptr;
    LocalConsent* consent = nullptr;
    JsonlAnalytics* analytics = nullptr;
    std::string storeNotice;  // for the player: their save was damaged and kept aside
};

// Every component type of the engine and the game, registered once.
void registerAllTypes();

// The ad network settings of content/config.json ("ads": {...}) with the
// command line's text applied over them. False with an error line naming the
// bad setting.
bool readAdSettings(const ContentConfig& config, const std::string& overrides, AdNetworkSettings& out,
                    std::string& error);

// Nothing when the save folder or the store cannot be opened; error says why.
std::optional<BuiltServices> buildServices(const ServiceOptions& options, std::string& error);

}  // namespace wh
