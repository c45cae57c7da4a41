/*
 * Charges wall time and thread CPU time to a pass at each lap, then starts both again. While
 * enabled, start() must run before the first lap, which otherwise measures from unset marks.
 */
#include "engine/render/PassClock.h"

#include <ctime>

#include "engine/render/gpu/Device.h"

namespace wh {

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

void PassClock::note() {
    wall_ = std::chrono::steady_clock::now();
    cpuMs_ = threadCpuMs();
}

void PassClock::start() {
    if (!enabled_) return;
    waitForGpu();
    note();
}

void PassClock::lap(RenderPass pass, RenderStats& stats) {
    if (!enabled_) return;
    waitForGpu();
    const auto i = static_cast<std::size_t>(pass);
    // Added, not assigned: Resolve can lap twice in a frame.
    stats.passMs[i] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_).count();
    stats.passCpuMs[i] += threadCpuMs() - cpuMs_;
    note();
}

}  // namespace wh
