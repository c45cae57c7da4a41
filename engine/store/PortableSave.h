#pragma once
// A save as a file the player can carry to another machine: every stored key
// with its value, as JSON, ending in a checksum of every byte before it. A
// file that was changed by even one byte, or is not a save of this game, is
// refused as a whole.

#include <optional>
#include <string>

#include "engine/store/Store.h"

namespace wh {

// The text of a portable save holding values.
std::string portableSaveText(const Store::Values& values);

// The values of a portable save; nothing, with the reason in error, when the
// text is damaged, changed or foreign.
std::optional<Store::Values> readPortableSave(const std::string& text, std::string& error);

}  // namespace wh
