/*
 * Asks for its object's destruction, passing zero for negative seconds.
 */
#include "platform/lifetime.h"

#include "platform/runtime.h"

namespace wh {

void Lifetime::created() { runtime().scenes().destroy(object(), seconds > 0.0F ? seconds : 0.0F); }

}  // namespace wh
