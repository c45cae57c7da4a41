#pragma once
// The end of a recorded run, as its replay keeps it. The replay carries only
// the keys of the starting save that the run used (read, asked about or
// wrote): the others cannot change how it plays, and the player's whole save
// does not travel with every replay. The end state's fingerprint leaves out
// those unused keys too, since a replay never has them.

#include <string>

#include "engine/core/InputRecorder.h"
#include "engine/core/InputTape.h"
#include "engine/store/Store.h"

namespace wh {

// Fills in tape's frames, closing inputs and end state from a run that
// started from tape.save and ended in endState (a state dump).
void finishTape(InputTape& tape, const InputRecorder& recorder, const std::string& endState, const Store& store);

// The fingerprint a replay's end is compared by, of a state dump.
std::string endFingerprint(const std::string& endState);

}  // namespace wh
