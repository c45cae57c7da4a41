/*
 * Drains OpenGL's error flags in a loop, since glGetError returns one at a time; with NDEBUG
 * defined it does nothing.
 */
#include "engine/render/GlCheck.h"

#include <epoxy/gl.h>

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
