#include "engine/render/PictureCache.h"

#include "engine/render/PngFile.h"
#include "platform/log.h"

namespace wh {

unsigned PictureCache::get(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.id();
    std::filesystem::path file = folder_ / name;
    if (!file.has_extension()) file += ".png";
    GpuTexture texture;
    Picture picture;
    std::string error;
    if (name.find("..") != std::string::npos) {
        logError("render: the picture \"" + name + "\" is outside " + folder_.string() + "; drawn as a plain panel");
    } else if (!PngFile::read(file, picture, error)) {
        logError("render: " + error + "; the image is drawn as a plain panel");
    } else {
        texture = GpuTexture(pictureTexture(picture.width, picture.height, false), picture.rgba.data());
    }
    return textures_.emplace(name, std::move(texture)).first->second.id();
}

}  // namespace wh
