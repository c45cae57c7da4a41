/*
 * Converts between RGBA8 pictures in memory and image files through the stb libraries. Writing
 * drops the alpha byte, then streams the encoded PNG through a callback into a stdio file; reading
 * expands the decoded image to four channels and copies it into the caller's vector. Both report
 * failure as false with a reason in error, and a failed read leaves the picture as it was.
 */
#include "engine/render/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace wh {

namespace {
struct Output {
    std::FILE* file = nullptr;
    bool failed = false;
};
void toFile(void* context, void* data, int size) {
    auto* out = static_cast<Output*>(context);
    const auto n = static_cast<std::size_t>(size);
    // The callback has no way to stop the encoder, so a short write is remembered here and checked
    // once encoding is over.
    if (std::fwrite(data, 1, n, out->file) != n) out->failed = true;
}
}  // namespace

bool PngFile::write(const Picture& picture, const std::filesystem::path& file, std::string& error) {
    const auto count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    // rgba may be longer than needed but not shorter: a 2 x 3 picture needs 24 bytes.
    if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() < count * 4) {
        error = "cannot write " + file.string() + ": the picture is empty";
        return false;
    }
    std::vector<std::uint8_t> rgb(count * 3);
    for (std::size_t i = 0; i < count; ++i) std::memcpy(&rgb[i * 3], &picture.rgba[i * 4], 3);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    Output out{f};
    const int ok =
        stbi_write_png_to_func(toFile, &out, picture.width, picture.height, 3, rgb.data(), picture.width * 3);
    const bool flushed = std::fflush(f) == 0;
    // The file is closed even after a failed flush, so the handle is not leaked.
    const bool closed = std::fclose(f) == 0;
    if (ok == 0 || out.failed || !flushed || !closed) {
        error = "cannot write " + file.string() + ": the disk refused the data";
        return false;
    }
    return true;
}

bool PngFile::read(const std::filesystem::path& file, Picture& picture, std::string& error) {
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        error = "cannot read the picture " + file.string() + " (" + stbi_failure_reason() + ")";
        return false;
    }
    picture.width = w;
    picture.height = h;
    picture.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace wh
