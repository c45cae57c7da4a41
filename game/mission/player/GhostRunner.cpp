/*
 * Records the current run and replays the kept one beside it, both counted in physics steps.
 * StartGhost() names the mission, picks the vehicle to record and loads the kept ghost;
 * physicsStep() then stores one pose and shows one pose per step; update() waits for the mission's
 * outcome and offers a completed recording to the ghost store. An empty mission_ means nothing was
 * started, and the other methods then do nothing.
 */
#include "game/mission/player/GhostRunner.h"

#include "game/mission/Qor_GameHandler.h"
#include "game/progress/PlayMode.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

void GhostRunner::operations(OperationList<GhostRunner>& op) { op("StartGhost", &GhostRunner::StartGhost); }

void GhostRunner::StartGhost() {
    const Qor_GameHandler* handler = Qor_GameHandler::instance.get();
    // A filled mission_ marks a start already made, so a repeated start event cannot mix two runs
    // in one recording.
    if (handler == nullptr || !mission_.empty()) return;
    const PlayMode mode = storedPlayMode(runtime().prefs());
    const Qor_SecretData& data = Qor_SecretData::Instance();
    // Numbered as the level grid shows them, from 1.
    const std::string number = std::to_string(data.CurrentMission + 1);
    if (mode == PlayMode::Career && handler->isTimerEnabled) {
        mission_ = "career-" + number;
    } else if (mode == PlayMode::Flying) {
        mission_ = "flying-" + number;
    } else {
        return;
    }
    const auto& players = handler->players;
    const auto vehicleAt = [&](int i) -> SceneObject* {
        return i >= 0 && i < static_cast<int>(players.size()) ? players[static_cast<std::size_t>(i)].get() : nullptr;
    };
    const int selected = data.finalPlayer();
    if (SceneObject* driven = vehicleAt(selected)) {
        vehicle_ = driven->handle();
        recording_.vehicle = selected;
        recording_.vehicleName = driven->name();
        recordingOn_ = true;
    }
    best_ = runtime().ghosts().load(mission_);
    if (best_) {
        SceneObject* shown = vehicleAt(best_->vehicle);
        // The index alone could point at a different vehicle if the scene's list has changed, so
        // the stored name must agree too.
        if (shown == nullptr || shown->name() != best_->vehicleName) {
            logInfo("ghost: the ghost of " + mission_ + " was driven in vehicle " + std::to_string(best_->vehicle) +
                    " (" + best_->vehicleName +
                    "), which is not in this scene's vehicle list; playing without a ghost");
            best_.reset();
        } else {
            bestVehicle_ = shown->handle();
        }
    }
    if (best_ && !ghost) logError("GhostRunner at " + object().path() + ": ghost is not set; the ghost is not drawn");
}

void GhostRunner::physicsStep() {
    if (mission_.empty()) return;
    if (recordingOn_) {
        const SceneObject* v = vehicle_.get();
        // At 90,000 poses, or once the vehicle is gone, the recording is dropped whole, so a
        // partial run is never offered to the store.
        if (v != nullptr && recording_.poses.size() < kLongestRun) {
            recording_.poses.push_back({v->transform().position(), v->transform().rotation()});
        } else {
            if (v != nullptr) logInfo("ghost: this attempt at " + mission_ + " is too long to keep as a ghost");
            recordingOn_ = false;
            recording_.poses = {};
        }
    }
    if (best_) {
        // Pose n belongs to step n of the kept run, so both runs are compared at equal time since
        // their start.
        if (step_ < best_->poses.size()) {
            showGhost(true);
            if (GhostModel* g = ghost.get()) g->pose = best_->poses[step_];
        } else {
            // The ghost's run is over: it has crossed its finish.
            showGhost(false);
            best_.reset();
        }
    }
    ++step_;
}

void GhostRunner::update() {
    if (!recordingOn_) return;
    const Qor_GameHandler* handler = Qor_GameHandler::instance.get();
    if (handler == nullptr || handler->outcome() == Qor_GameHandler::Outcome::Playing) return;
    // Cleared before the outcome is handled, so an ended attempt is offered at most once; one that
    // was not completed is just dropped.
    recordingOn_ = false;
    if (handler->outcome() == Qor_GameHandler::Outcome::Completed)
        runtime().ghosts().keepIfFaster(mission_, recording_);
    recording_.poses = {};
}

void GhostRunner::showGhost(bool shown) {
    // The ghost is hidden by emptying its source handle, not by deactivating its object.
    if (GhostModel* g = ghost.get()) g->source = shown ? bestVehicle_ : Handle<SceneObject>();
}

}  // namespace wh
