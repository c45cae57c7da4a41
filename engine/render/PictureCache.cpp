/*
 * Loads a picture on its first request and keeps the outcome under the exact name asked for, so
 * later calls are a map lookup.
 */
#include "engine/render/PictureCache.h"

#include <algorithm>

#include "engine/render/PngFile.h"
#include "platform/log.h"

namespace wh {

unsigned PictureCache::get(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.texture.id();
    std::filesystem::path file = folder_ / name;
    if (!file.has_extension()) file += ".png";
    Loaded loaded;
    Picture picture;
    std::string error;
    if (name.find("..") != std::string::npos) {
        logError("render: the picture \"" + name + "\" is outside " + folder_.string() + "; drawn as a plain panel");
    } else if (!PngFile::read(file, picture, error)) {
        logError("render: " + error + "; the image is drawn as a plain panel");
    } else {
        loaded.texture = GpuTexture(pictureTexture(picture.width, picture.height, false), picture.rgba.data());
        // The height is held to at least 1 so that the division cannot be by zero.
        loaded.aspect = static_cast<float>(picture.width) / static_cast<float>(std::max(picture.height, 1));
    }
    // Failures are stored too, with an empty texture and aspect 0, so a bad name is neither read
    // nor logged again on later frames.
    return textures_.emplace(name, std::move(loaded)).first->second.texture.id();
}

float PictureCache::aspect(const std::string& name) const {
    const auto it = textures_.find(name);
    return it != textures_.end() ? it->second.aspect : 0.0F;
}

}  // namespace wh
