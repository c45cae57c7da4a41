#pragma once
// The pictures of the content (content/pictures/) as textures, loaded with
// stb_image the first time an image names one. A picture that cannot be
// read is told once in the log and the image draws as a plain panel.

#include <filesystem>
#include <map>
#include <string>

#include "engine/render/gpu/GpuTexture.h"

namespace wh {

class PictureCache {
public:
    explicit PictureCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The texture of the named picture ("name" or "name.png"), or 0.
    unsigned get(const std::string& name);
    // Its width over its height, once get() has read it; 0 when it could not be read.
    float aspect(const std::string& name) const;

private:
    struct Loaded {
        GpuTexture texture;  // empty for a picture that cannot be read
        float aspect = 0.0F;
    };
    std::filesystem::path folder_;
    std::map<std::string, Loaded> textures_;
};

}  // namespace wh
