#pragma once
// wheelhouse save export FILE / save import FILE: the player's save as a
// portable file (engine/store/PortableSave.h), and back.

#include <filesystem>

namespace wh {

// Writes every key of the save in saveDir to file. The exit code.
int exportSave(const std::filesystem::path& saveDir, const std::filesystem::path& file);

// Checks file, keeps the current save as a portable backup in saveDir, then
// replaces the save with file's keys in one commit. A damaged or foreign
// file, or any failure on the way, changes nothing. The exit code.
int importSave(const std::filesystem::path& saveDir, const std::filesystem::path& file);

}  // namespace wh
