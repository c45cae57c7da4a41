/*
 * Opens a drawing context on Mesa's surfaceless EGL platform, with no window or surface behind it.
 * create() goes through extension checks, display, start and context in that order; the first step
 * to fail returns null with a message that names the packages to install. shared() keeps one such
 * context for the whole process and makes it current again at each call.
 */
#include "engine/render/gpu/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace wh {

namespace {

// Whether the space-separated list of extensions of display (none: the client's own) holds name.
bool hasExtension(EGLDisplay display, const char* name) {
    const char* all = eglQueryString(display, EGL_EXTENSIONS);
    if (all == nullptr) return false;
    const std::size_t n = std::strlen(name);
    // A match counts when the name ends there; a longer name with the same beginning is passed
    // over and the search goes on behind it.
    for (const char* at = std::strstr(all, name); at != nullptr; at = std::strstr(at + n, name)) {
        if (at[n] == ' ' || at[n] == '\0') return true;
    }
    return false;
}

std::string missing(const std::string& what) {
    return what + "; OpenGL ES 3.0 through EGL is needed (install " + EglContext::kPackages + ")";
}

}  // namespace

std::unique_ptr<EglContext> EglContext::create(std::string& error) {
    // Without these the calls below would end the process instead of failing.
    if (!hasExtension(EGL_NO_DISPLAY, "EGL_EXT_platform_base") ||
        !hasExtension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = missing("no EGL with Mesa's surfaceless platform");
        return nullptr;
    }
    // An extension's entry point, so it is asked for by name.
    const auto platformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = platformDisplay != nullptr
                             ? platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : EGL_NO_DISPLAY;
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) == EGL_FALSE) {
        error = missing("EGL did not start");
        return nullptr;
    }
    // The object owns the started display from here on, so each return below terminates it through
    // the destructor.
    std::unique_ptr<EglContext> c(new EglContext());
    c->display_ = display;
    if (!hasExtension(display, "EGL_KHR_surfaceless_context") || !hasExtension(display, "EGL_KHR_no_config_context") ||
        eglBindAPI(EGL_OPENGL_ES_API) == EGL_FALSE) {
        error = missing("EGL cannot draw without a surface");
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    c->context_ = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (c->context_ == EGL_NO_CONTEXT) {
        error = missing("no OpenGL ES 3.0 context");
        return nullptr;
    }
    c->makeCurrent();
    return c;
}

EglContext* EglContext::shared(std::string& error) {
    // Both statics are set by the first call alone. A failure is kept too: later calls return null
    // with the same reason instead of trying again.
    static std::string reason;
    static std::unique_ptr<EglContext> context = create(reason);
    error = reason;
    if (context) context->makeCurrent();
    return context.get();
}

EglContext::~EglContext() {
    if (display_ == nullptr) return;
    // Released first, because EGL puts off destroying a context that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != nullptr) eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

void EglContext::makeCurrent() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }

}  // namespace wh
