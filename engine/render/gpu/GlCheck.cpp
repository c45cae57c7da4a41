/*
 * Empties GL's error flags after a pass and logs each one; with NDEBUG defined it does nothing.
 */
#include "engine/render/gpu/GlCheck.h"

#include <GLES3/gl3.h>

#include <string>

#include "platform/log.h"

namespace wh {

void checkGl([[maybe_unused]] const char* pass) {
#ifndef NDEBUG
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        logError(std::string("render: GL error ") + std::to_string(e) + " after the " + pass + " pass");
    }
#endif
}

}  // namespace wh
