/*
 * Turns a folder of .ogg files into OpenAL buffers and hands them out by name. load decodes each
 * file to 16-bit samples and files the resulting buffer under the file name without its extension,
 * where buffer later finds it. A file that fails to decode costs only its own clip. The object
 * owns the buffers, so it must be destroyed while the OpenAL context is still current.
 */
#include "engine/sound/ClipLibrary.h"

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include "platform/log.h"

namespace wh {

ClipLibrary::~ClipLibrary() {
    // OpenAL refuses to delete a buffer still attached to a source, so sources must let go of
    // theirs first.
    for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
}

bool ClipLibrary::decode(const std::filesystem::path& file, DecodedClip& out, std::string& error) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    out.channels = info->channels;
    out.rate = static_cast<int>(info->rate);
    out.samples.clear();
    if (out.channels < 1 || out.channels > 2) {
        ov_clear(&vf);
        error = "has " + std::to_string(out.channels) + " channels; mono or stereo only";
        return false;
    }
    char chunk[16384];
    int section = 0;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples. The result counts bytes, so 4096 means
        // 2048 shorts; 0 is the end and a negative value an error.
        const long got = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            ov_clear(&vf);
            error = "is damaged (decoding stopped part way)";
            return false;
        }
        const auto* s = reinterpret_cast<const short*>(chunk);
        out.samples.insert(out.samples.end(), s, s + got / 2);
    }
    ov_clear(&vf);
    if (out.samples.empty()) {
        error = "holds no sound";
        return false;
    }
    return true;
}

void ClipLibrary::load(const std::filesystem::path& soundsDir) {
    dir_ = soundsDir;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(soundsDir, ec)) {
        if (entry.path().extension() != ".ogg") continue;
        DecodedClip clip;
        std::string error;
        if (!decode(entry.path(), clip, error)) {
            logError("sound: " + entry.path().string() + " " + error + "; that clip stays silent");
            continue;
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // The size is in bytes, and OpenAL copies the samples, so clip may go out of scope
        // afterwards.
        alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(short)), clip.rate);
        buffers_[entry.path().stem().string()] = buffer;
    }
}

unsigned ClipLibrary::buffer(const std::string& name) {
    auto it = buffers_.find(name);
    if (it != buffers_.end()) return it->second;
    // insert reports true only for a new name, which keeps a clip requested repeatedly from
    // flooding the log.
    if (reported_.insert(name).second) {
        logError("sound: no clip \"" + name + "\" (expected " + (dir_ / (name + ".ogg")).string() +
                 "); it stays silent");
    }
    return 0;
}

}  // namespace wh
