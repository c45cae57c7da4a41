#pragma once
// A small engine for the physics and vehicle tests: an in-memory store, the
// physics world and the control settings, an empty content folder, and a
// clock driven by hand. A frame of stepTime runs exactly one physics step.

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/GameClock.h"
#include "engine/physics/RigidBodyWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/vehicle/PhysicsAndVehicles.h"
#include "engine/vehicle/VehicleControls.h"
#include "platform/physics.h"

namespace wh::test {

class PhysicsEngine {
public:
    static constexpr float kStep = GameClock::kFixedStep;

    explicit PhysicsEngine(unsigned seed = 1) {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("wheelhouse-physics-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
        registerPhysicsAndVehicleTypes();
        EngineServices services;
        services.store = std::make_unique<MemoryStore>();
        auto world = std::make_unique<RigidBodyWorld>();
        world_ = world.get();
        services.physics = std::move(world);
        engine_ = std::make_unique<Engine>(EngineConfig{root_, seed, true, false, {}}, std::move(services));
    }
    ~PhysicsEngine() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    PhysicsEngine(const PhysicsEngine&) = delete;
    PhysicsEngine& operator=(const PhysicsEngine&) = delete;

    Engine& engine() { return *engine_; }
    SceneService& scenes() { return engine_->scenes(); }
    RigidBodyWorld& world() { return *world_; }
    VehicleControls& controls() { return engine_->controls(); }
    InputLayer& input() { return controls().input(); }

    // One frame with exactly one physics step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine_->frame(kStep);
    }
    // Frames of stepTime until this much game time has passed, or until done().
    template <class Done>
    double runUntil(double seconds, Done done) {
        const int n = static_cast<int>(seconds / kStep + 0.5);
        for (int i = 0; i < n; ++i) {
            engine_->frame(kStep);
            if (done()) return (i + 1) * static_cast<double>(kStep);
        }
        return -1.0;
    }

    SceneObject& object(const std::string& name, Vec3 position = Vec3(0.0F), SceneObject* parent = nullptr) {
        SceneObject& o = engine_->scenes().createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    // A static box of full size at centre.
    SceneObject& wall(const std::string& name, Vec3 centre, Vec3 size, bool trigger = false) {
        SceneObject& o = object(name, centre);
        auto& c = o.addComponent<Collider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }
    // A sphere body; with gravity off unless asked.
    RigidBody& ball(const std::string& name, Vec3 position, float radius = 0.25F, bool gravity = false) {
        SceneObject& o = object(name, position);
        auto& c = o.addComponent<Collider>();
        c.setShape(ShapeKind::Sphere);
        c.setRadius(radius);
        auto& rb = o.addComponent<RigidBody>();
        rb.useGravity = gravity;
        return rb;
    }

    void writeScene(const std::string& name, const std::string& json) { write("scenes/" + name + ".json", json); }
    void writeTemplate(const std::string& name, const std::string& json) { write("templates/" + name + ".json", json); }

private:
    void write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }

    std::filesystem::path root_;
    RigidBodyWorld* world_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

}  // namespace wh::test
