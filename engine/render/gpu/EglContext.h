#pragma once
// An OpenGL ES 3.0 context without any display: EGL on Mesa's surfaceless
// platform, drawing only into frame buffer objects. Pictures, picture tests
// and the shader check use it.

#include <memory>
#include <string>

namespace wh {

class EglContext {
public:
    // The packages that give this machine OpenGL ES 3.0 through EGL.
    static constexpr const char* kPackages = "libegl1 libegl-mesa0 libgles2 libgl1-mesa-dri";

    // A current context, or nothing with the reason in error.
    static std::unique_ptr<EglContext> create(std::string& error);
    // One context shared by the whole process, made current; null when there is none.
    static EglContext* shared(std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    void makeCurrent();

private:
    EglContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace wh
