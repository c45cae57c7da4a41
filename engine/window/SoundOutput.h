#pragma once
// The sound device: SDL2 audio pulling from the mixer on its own thread.

#include "engine/window/SoundMixer.h"

namespace wh {

class SoundOutput {
public:
    explicit SoundOutput(SoundMixer& mixer);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    bool open() const { return device_ != 0; }

private:
    static void pull(void* self, unsigned char* stream, int bytes);

    SoundMixer& mixer_;
    unsigned device_ = 0;
};

}  // namespace wh
