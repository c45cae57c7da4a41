#pragma once
// Files the game reads from outside its save (replays, imported saves,
// scenarios, content) and writes for the player outside it (exports, replays,
// state dumps). Whoever made a file read here, it is checked before any work
// that allocates or recurses: a plain file (not a folder), a name the system
// takes, a size within the limit, and for JSON a nesting within the limit.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace wh {

// The most JSON nesting any of our files needs is a few levels; a scene's
// object tree goes deeper, so the limit is generous.
constexpr int kMostJsonNesting = 256;

// Reads file whole into text. False, with a message naming the file in why,
// when it is a folder, not a plain file, has a name too long for the system,
// cannot be read or holds more than mostBytes.
bool readOutsideFile(const std::filesystem::path& file, std::size_t mostBytes, std::string& text, std::string& why);

// True when no array or object in text nests deeper than most, counted
// without parsing (brackets inside strings do not count).
bool jsonNestingWithin(std::string_view text, int most);

// Writes text to file, owner-only (0600) whatever the umask, replacing what
// it held. False, with the reason in why.
bool writeOwnerOnlyFile(const std::filesystem::path& file, std::string_view text, std::string& why);

}  // namespace wh
