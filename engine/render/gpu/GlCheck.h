#pragma once
// Debug builds look for GL errors after each pass and log the pass's name.

namespace wh {

void checkGl(const char* pass);

}  // namespace wh
