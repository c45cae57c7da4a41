#pragma once

namespace wh {

// Registers the engine's own component types (user interface, audio).
void registerEngineTypes();

}  // namespace wh
