// The vehicle controller of platform/vehicle.h: picks the inputs (the
// autopilot's when one is on, otherwise the input layer's) and runs the
// driving model of its kind on its rigid body.

#include "engine/vehicle/AircraftModel.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/CarModel.h"
#include "engine/vehicle/WalkerModel.h"
#include "platform/runtime.h"
#include "platform/vehicle.h"

namespace wh {

// A value that matches none of the cases leaves the switch and gets a plain car, so the caller has
// a model to run for any kind.
std::unique_ptr<DrivingModel> DrivingModel::make(VehicleKind kind) {
    switch (kind) {
        case VehicleKind::Car:
        case VehicleKind::Truck:
            return std::make_unique<CarModel>(kind);
        case VehicleKind::Aircraft:
            return std::make_unique<AircraftModel>();
        case VehicleKind::OnFoot:
            return std::make_unique<WalkerModel>();
    }
    return std::make_unique<CarModel>(VehicleKind::Car);
}

namespace {
// The body may sit on the controller's own object or on one above it, and the nearest wins. The
// result is null when neither has one.
RigidBody* bodyOf(const VehicleController& vc) {
    if (RigidBody* rb = vc.object().find<RigidBody>()) return rb;
    return vc.object().findAbove<RigidBody>();
}
}  // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::operations(OperationList<VehicleController>& op) {
    op("setEnabled", &VehicleController::setEnabled);
}

// The model is first made by a physicsStep() that finds a body. Until then these readers answer
// with false, zero or an empty hit.
bool VehicleController::grounded() const { return model_ && model_->grounded(); }
float VehicleController::forwardSpeed() const { return model_ ? model_->forwardSpeed() : 0.0F; }
float VehicleController::steering() const { return model_ ? model_->steering() : 0.0F; }
float VehicleController::engineSpeed() const { return model_ ? model_->engineSpeed() : 0.0F; }
int VehicleController::gear() const { return model_ ? model_->gear() : 0; }
int VehicleController::hits() const { return model_ ? model_->hits() : 0; }
VehicleHit VehicleController::lastHit() const { return model_ ? model_->lastHit() : VehicleHit{}; }
bool VehicleController::atCeiling() const { return model_ && model_->atCeiling(); }
int VehicleController::crashes() const { return model_ ? model_->crashes() : 0; }

void VehicleController::transport(Vec3 position, Quat rotation) {
    RigidBody* rb = bodyOf(*this);
    if (rb != nullptr) {
        rb->setVelocity(Vec3(0.0F));
        rb->setAngularVelocity(Vec3(0.0F));
    }
    // The body's object is the one to move: shifting a controller that hangs below it would only
    // displace it against its own body.
    SceneObject& placed = rb != nullptr ? rb->object() : object();
    placed.transform().setPosition(position);
    placed.transform().setRotation(rotation);
    if (rb != nullptr) {
        if (Physics* world = runtime().physics()) world->teleport(*rb);
    }
    // The model carries state from step to step, so it starts afresh at the new place.
    if (model_) model_->reset();
}

void VehicleController::physicsStep() {
    RigidBody* rb = bodyOf(*this);
    if (rb == nullptr) return;
    if (!model_ || model_->kind() != kind) {
        // Cars and trucks share a model; its tuning depends on the kind.
        model_ = DrivingModel::make(kind);
    }
    // While disabled, input keeps its last value, but the model is still stepped, with a neutral
    // DriveInput, so the body goes on being simulated.
    if (enabled) input = runtime().vehicles().driveInput(*this);
    const DriveContext ctx{*this, *rb, runtime().physics(), runtime().time().stepSeconds()};
    model_->step(ctx, enabled ? input : DriveInput{}, enabled);
}

}  // namespace wh
