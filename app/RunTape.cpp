/*
 * Closes a recorded run's tape and fingerprints its end state. Both functions parse the dump and
 * write it out again with the same indent, so the two fingerprints compare content and not layout.
 */
#include "app/RunTape.h"

#include <nlohmann/json.hpp>

#include "engine/core/Fingerprint.h"

namespace wh {

namespace {

std::string fingerprintOf(const nlohmann::json& state) { return Fingerprint::of(state.dump(2)); }

}  // namespace

void finishTape(InputTape& tape, const InputRecorder& recorder, const std::string& endState, const Store& store) {
    tape.frames = recorder.frames();
    tape.last = recorder.last();
    nlohmann::json state = nlohmann::json::parse(endState, nullptr, false);
    if (const Store::KeySet* used = store.usedKeys(); used != nullptr && state.contains("store")) {
        // This must run before erase_if, which removes the very entries it walks. With a and b
        // saved and a and c used, b leaves both the tape and the end state, while c stays in the
        // state.
        for (const auto& entry : tape.save) {
            if (used->find(entry.first) == used->end()) state["store"].erase(entry.first);
        }
        std::erase_if(tape.save, [&](const auto& entry) { return used->find(entry.first) == used->end(); });
    }
    tape.endState = fingerprintOf(state);
}

std::string endFingerprint(const std::string& endState) {
    return fingerprintOf(nlohmann::json::parse(endState, nullptr, false));
}

}  // namespace wh
