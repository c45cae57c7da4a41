#pragma once
// The GPU as a whole: waiting for it, and what it says it is.

#include <string>

namespace wh {

// Returns once everything asked of the GPU is done (the passes' timing).
void waitForGpu();
// The driver's names for the renderer and the GL version; "" when it gives none.
std::string gpuRendererName();
std::string gpuVersionName();

}  // namespace wh
