#pragma once
// The state of the run as JSON, for tests and automation: the active scene's
// objects with their active flags and component fields, and the key-value store.

#include <nlohmann/json.hpp>

namespace wh {

class Engine;

nlohmann::json dumpState(Engine& engine);

}  // namespace wh
