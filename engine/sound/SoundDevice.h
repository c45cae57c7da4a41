#pragma once
// The sound device through OpenAL Soft: the device, its context and a pool of
// sources that voices borrow. Nothing when no device can be opened.

#include <memory>
#include <string>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace wh {

class SoundDevice {
public:
    // Nothing, with the reason in why, when no output can be opened.
    static std::unique_ptr<SoundDevice> open(std::string& why);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // An OpenAL source at its defaults, or 0 when the device has no more.
    unsigned acquire();
    void release(unsigned source);
    // Stops or restarts the whole output; the sources keep their places.
    void pause(bool paused);

private:
    SoundDevice(ALCdevice_struct* device, ALCcontext_struct* context) : device_(device), context_(context) {}

    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    std::vector<unsigned> all_;
    std::vector<unsigned> free_;
};

}  // namespace wh
