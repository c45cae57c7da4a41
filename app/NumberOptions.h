#pragma once
// The checks of the command line's numbers: each is finite and in its range,
// or the option is refused with a message naming it (nan and inf compare false
// against any bound, so a plain range check would let them through).

#include <string>

#include <CLI/CLI.hpp>

#include "engine/window/UiLayout.h"

namespace wh {

// A number from lo to hi; a whole one when whole is set.
CLI::Validator numberIn(double lo, double hi, bool whole, const std::string& what);

// "WIDTHxHEIGHT", each from 16 to 8192.
bool parseSize(const std::string& text, int& width, int& height);

// "LEFT,TOP,RIGHT,BOTTOM" in pixels, each from 0 to 8192.
bool parseSafeArea(const std::string& text, Insets& out);

}  // namespace wh
