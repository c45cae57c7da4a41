#pragma once
// The version of a content folder: a fingerprint of the name and bytes of
// every file the game loads from it, and of the simulation's revision. The
// scenarios are left out: they are scripts that drive the game, not part of
// it.

#include <filesystem>
#include <string>

namespace wh {

// Moves on with each change of the engine that makes the same content and
// inputs play out otherwise (the physics), so that replays and ghosts
// recorded before it are refused as made with other content.
constexpr int kSimulationRevision = 2;

// Sixteen hexadecimal digits; the same folder always gives the same text.
std::string contentVersion(const std::filesystem::path& contentDir);

}  // namespace wh
