/*
 * Forwards a source's one-shots and its activation changes to the runtime's audio service, passing
 * the source itself along.
 */
#include "platform/audio.h"
#include "platform/runtime.h"

namespace wh {

void SoundSource::playOneShot(const AudioClip& sound, float gain) { runtime().audio().playOneShot(*this, sound, gain); }

void SoundSource::activated() { runtime().audio().sourceLive(*this, true); }

void SoundSource::deactivated() { runtime().audio().sourceLive(*this, false); }

}  // namespace wh
