#pragma once
// The graphics slider rule shared by the menu, the showroom and the gameplay
// pause panel: 0, 1 and 2 select quality levels 1, 2 and 3; any other value
// changes nothing, and nothing is stored.

namespace wh {

class Runtime;

void applyGraphicsSlider(Runtime& runtime, float value);

}  // namespace wh
