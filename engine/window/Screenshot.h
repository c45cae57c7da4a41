#pragma once
// A picture of the live scene without a display: the frame renderer draws
// through EGL into a frame buffer object and the picture is written as PNG.

#include <filesystem>
#include <string>

namespace wh {

class Engine;
class ScreenOverlays;
struct ScreenShape;

class Screenshot {
public:
    // False with the reason when the picture cannot be made or written.
    static bool take(Engine& engine, const ScreenOverlays* overlays, int width, int height, const ScreenShape& shape,
                     const std::filesystem::path& file, std::string& error);
};

}  // namespace wh
