#pragma once
// The notches of every sound slider: 0 asks for silence, 1 and 2 for full
// volume, and a value between notches asks for nothing. Each screen decides
// what it does with that (the menu stores it, the others only set the volume).

#include <optional>

namespace wh {

// The listener volume that a slider at value asks for, or nothing.
std::optional<float> sliderVolume(float value);

// The debug line written after a screen acted on the slider, or nullptr.
const char* sliderLine(float value);

}  // namespace wh
