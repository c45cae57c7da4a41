#pragma once
// Traffic is scenery that drives: what a zone, pickup or prompt means for the
// player never counts a traffic car's body, tag or no tag.

#include "platform/objects.h"

namespace wh {

// The object is one of the traffic's cars or a part of one.
bool isTrafficBody(const SceneObject& object);

}  // namespace wh
