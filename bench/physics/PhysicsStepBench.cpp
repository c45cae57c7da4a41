// One physics step of a busy level: 7 vehicles driving in circles through a
// field of 300 trigger volumes, among 200 static boxes on a ground. The goal
// is under 200 µs for the world's step on one core.

#include <benchmark/benchmark.h>

#include "engine/vehicle/VehicleRigs.h"

namespace wh::test {
namespace {

// Counts what the triggers report, so the work cannot be skipped.
class Tally : public Component {
public:
    static constexpr const char* kTypeName = "BenchTally";
    void triggerEnter(Collider&) override { ++count; }
    void triggerStay(Collider&) override { ++count; }
    void triggerLeave(Collider&) override { ++count; }
    static inline long count = 0;
};

std::vector<VehicleController*> busyLevel(PhysicsEngine& fx) {
    ground(fx, 800.0F);
    // 300 trigger volumes on a 20 m grid over the driving area and beyond.
    for (int i = 0; i < 300; ++i) {
        const float x = -170.0F + 20.0F * static_cast<float>(i % 18);
        const float z = -170.0F + 20.0F * static_cast<float>(i / 18);
        SceneObject& zone = fx.wall("Zone", Vec3(x, 2.0F, z), Vec3(10.0F, 4.0F, 10.0F), true);
        zone.addComponent<Tally>();
    }
    // 200 buildings and posts, clear of the circles the vehicles drive.
    for (int i = 0; i < 200; ++i) {
        const float x = 150.0F + 12.0F * static_cast<float>(i % 20);
        const float z = -120.0F + 12.0F * static_cast<float>(i / 20);
        fx.wall("Building", Vec3(x, 4.0F, z), Vec3(8.0F, 8.0F, 8.0F));
    }
    const VehicleKind kinds[] = {VehicleKind::Car,   VehicleKind::Car, VehicleKind::Truck, VehicleKind::Car,
                                 VehicleKind::Truck, VehicleKind::Car, VehicleKind::Car};
    std::vector<VehicleController*> drivers;
    for (int i = 0; i < 7; ++i) {
        Rig rig = vehicle(fx, "Vehicle" + std::to_string(i), kinds[i],
                          Vec3(-90.0F + 30.0F * static_cast<float>(i), 0.5F, 0.0F));
        drivers.push_back(&rig.controller);
    }
    fx.input().setKey(Control::Gas, true);
    fx.input().setKey(Control::Right, true);
    fx.step(200);  // up to speed, circling
    return drivers;
}

// The world's step alone: sync, integrate, write back, triggers.
void BM_PhysicsWorldStep(benchmark::State& state) {
    PhysicsEngine fx;
    const auto drivers = busyLevel(fx);
    for (auto _ : state) {
        // The vehicles keep driving, outside the measured time.
        state.PauseTiming();
        for (VehicleController* d : drivers) d->physicsStep();
        state.ResumeTiming();
        fx.world().step(fx.engine().tree(), PhysicsEngine::kStep);
    }
    state.counters["reports/step"] =
        benchmark::Counter(static_cast<double>(Tally::count), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

// A whole frame of one step: the driving models with their wheel rays, the
// world's step and the rest of the frame.
void BM_FrameWithOneStepAndDriving(benchmark::State& state) {
    PhysicsEngine fx;
    busyLevel(fx);
    for (auto _ : state) fx.step();
}
BENCHMARK(BM_FrameWithOneStepAndDriving)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wh::test
