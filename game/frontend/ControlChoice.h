#pragma once
// The on-screen driving controls the player last chose, stored under "Ok" and
// re-applied when the main menu, the showroom and a gameplay scene start.

namespace wh {

class Runtime;

// 2: touch-screen buttons, 1: steering wheel; both are stored. Any other
// value changes nothing and stores nothing.
void applyControlChoice(Runtime& runtime, int choice);

}  // namespace wh
