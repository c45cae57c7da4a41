#pragma once
// Writes a frame buffer as a PNG file (8-bit RGB, deflated with zlib).

#include <filesystem>
#include <string>
#include <vector>

#include "engine/window/FrameBuffer.h"

namespace wh {

class PngWriter {
public:
    // The whole file in memory.
    static std::vector<unsigned char> encode(const FrameBuffer& picture);
    // False with a reason when the file cannot be written; nothing is left
    // half-written under the name.
    static bool write(const FrameBuffer& picture, const std::filesystem::path& file, std::string& error);
};

}  // namespace wh
