#pragma once
// Pictures in files: PNG written with stb_image_write, any picture stb_image
// reads (PNG, JPEG, ...) read as RGBA8.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wh {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
};

class PngFile {
public:
    // The picture's colour (not its alpha) as a PNG; false with the reason.
    static bool write(const Picture& picture, const std::filesystem::path& file, std::string& error);
    static bool read(const std::filesystem::path& file, Picture& picture, std::string& error);
};

}  // namespace wh
