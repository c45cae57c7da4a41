#include "engine/render/gpu/FrameTimer.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
// The extensions' names, after the core's types they use.
#include <GLES2/gl2ext.h>

#include <cstring>

#include "platform/log.h"

namespace wh {

namespace {

// The extension's entry points, asked for by name; all null without it.
struct QueryCalls {
    PFNGLGENQUERIESEXTPROC gen = nullptr;
    PFNGLDELETEQUERIESEXTPROC remove = nullptr;
    PFNGLBEGINQUERYEXTPROC begin = nullptr;
    PFNGLENDQUERYEXTPROC end = nullptr;
    PFNGLGETQUERYOBJECTUIVEXTPROC available = nullptr;
    PFNGLGETQUERYOBJECTUI64VEXTPROC result = nullptr;

    bool complete() const {
        return gen != nullptr && remove != nullptr && begin != nullptr && end != nullptr && available != nullptr &&
               result != nullptr;
    }
};

bool hasGlExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e != nullptr && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

template <class F>
F entry(const char* name) {
    return reinterpret_cast<F>(eglGetProcAddress(name));
}

QueryCalls loadQueryCalls() {
    QueryCalls q;
    if (!hasGlExtension("GL_EXT_disjoint_timer_query")) return q;
    q.gen = entry<PFNGLGENQUERIESEXTPROC>("glGenQueriesEXT");
    q.remove = entry<PFNGLDELETEQUERIESEXTPROC>("glDeleteQueriesEXT");
    q.begin = entry<PFNGLBEGINQUERYEXTPROC>("glBeginQueryEXT");
    q.end = entry<PFNGLENDQUERYEXTPROC>("glEndQueryEXT");
    q.available = entry<PFNGLGETQUERYOBJECTUIVEXTPROC>("glGetQueryObjectuivEXT");
    q.result = entry<PFNGLGETQUERYOBJECTUI64VEXTPROC>("glGetQueryObjectui64vEXT");
    return q;
}

const QueryCalls& queryCalls() {
    static const QueryCalls calls = loadQueryCalls();
    return calls;
}

// Longer than any frame worth measuring: a GPU that takes this long is over budget anyway.
constexpr GLuint64 kLongestWaitNs = 250'000'000;
constexpr double kImplausible = 2.0;
constexpr int kImplausibleRuns = 30;

}  // namespace

FrameTimer::FrameTimer(bool allowQueries) {
    const QueryCalls& q = queryCalls();
    if (!allowQueries || !q.complete()) return;
    method_ = Method::Queries;
    for (Slot& s : slots_) q.gen(1, &s.query);
}

FrameTimer::~FrameTimer() {
    if (method_ != Method::Queries) return;
    for (Slot& s : slots_) queryCalls().remove(1, &s.query);
}

void FrameTimer::begin() {
    running_ = true;
    const auto now = std::chrono::steady_clock::now();
    if (start_.time_since_epoch().count() != 0)
        periodMs_ = std::chrono::duration<double, std::milli>(now - start_).count();
    start_ = now;
    if (method_ == Method::Fence) return;
    Slot& s = slots_[next_];
    // All slots still waiting for the GPU: this frame goes unmeasured.
    running_ = !s.pending;
    if (running_) queryCalls().begin(GL_TIME_ELAPSED_EXT, s.query);
}

std::optional<double> FrameTimer::end() {
    if (method_ == Method::Fence) {
        if (!running_) return std::nullopt;
        running_ = false;
        GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWaitNs);
        glDeleteSync(fence);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    if (running_) {
        queryCalls().end(GL_TIME_ELAPSED_EXT);
        // Without a swap (a picture, the benchmark) nothing else sends the frame on.
        glFlush();
        slots_[next_].pending = true;
        next_ = (next_ + 1) % slots_.size();
        running_ = false;
    }
    std::optional<double> newest;
    while (const std::optional<double> ms = readOldest()) newest = ms;
    if (newest) checkQueries(*newest);
    return newest;
}

void FrameTimer::checkQueries(double ms) {
    // A GPU that works frame after frame cannot take much longer over one
    // than the time between two: its queue would grow without end. A driver
    // whose queries say so counts more than the GPU's own work (the
    // software driver counts the frame's wait in its queue), so the fence
    // measures from then on.
    implausible_ = ms > kImplausible * periodMs_ ? implausible_ + 1 : 0;
    if (implausible_ < kImplausibleRuns) return;
    for (Slot& s : slots_) queryCalls().remove(1, &s.query);
    slots_ = {};
    method_ = Method::Fence;
    logInfo(
        "render: the GPU's timer queries count more than a frame's work on this driver; frames are timed by a "
        "fence from now on");
}

std::optional<double> FrameTimer::readOldest() {
    // The oldest pending slot is the first pending one from next_ on.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[(next_ + i) % slots_.size()];
        if (!s.pending) continue;
        GLuint ready = 0;
        queryCalls().available(s.query, GL_QUERY_RESULT_AVAILABLE_EXT, &ready);
        if (ready == 0) return std::nullopt;
        s.pending = false;
        GLuint64 ns = 0;
        queryCalls().result(s.query, GL_QUERY_RESULT_EXT, &ns);
        // A disjoint GPU (its clock changed mid-frame) makes the figure meaningless.
        GLint disjoint = 0;
        glGetIntegerv(GL_GPU_DISJOINT_EXT, &disjoint);
        if (disjoint != 0) continue;
        return static_cast<double>(ns) * 1e-6;
    }
    return std::nullopt;
}

}  // namespace wh
