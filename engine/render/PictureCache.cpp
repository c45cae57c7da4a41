/*
 * Loads pictures by name from one folder as textures and keeps them until the cache is destroyed,
 * which needs a current GL context.
 */
#include "engine/render/PictureCache.h"

#include <epoxy/gl.h>

#include "engine/render/ModelCache.h"
#include "engine/render/PngFile.h"
#include "platform/log.h"

namespace wh {

PictureCache::~PictureCache() {
    for (auto& [name, t] : textures_) {
        if (t != 0) glDeleteTextures(1, &t);
    }
}

unsigned PictureCache::get(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    std::filesystem::path file = folder_ / name;
    // A name without an extension means a PNG: "logo" becomes "logo.png".
    if (!file.has_extension()) file += ".png";
    unsigned texture = 0;
    Picture picture;
    std::string error;
    if (name.find("..") != std::string::npos) {
        logError("render: the picture \"" + name + "\" is outside " + folder_.string() + "; drawn as a plain panel");
    } else if (!PngFile::read(file, picture, error)) {
        logError("render: " + error + "; the image is drawn as a plain panel");
    } else {
        texture = uploadTexture(picture.width, picture.height, picture.rgba.data(), false);
    }
    // Failures are stored as 0 too, so a bad picture is logged once and not tried again.
    textures_[name] = texture;
    return texture;
}

}  // namespace wh
