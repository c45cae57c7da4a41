/*
 * Builds a PNG in memory from a frame buffer and puts it on disk under a temporary name first. The
 * pixels are unpacked to filtered rows, deflated as one block and wrapped in length-and-checksum
 * chunks. Writing encodes first, then renames the finished temporary file over the target, so an
 * earlier picture of that name stays until the new one is complete.
 */
#include "engine/window/PngWriter.h"

#include <zlib.h>

#include <fstream>
#include <system_error>

namespace wh {

namespace {

// PNG stores its integers with the high byte first: 258 becomes 0, 0, 1, 2.
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length, which counts the data alone.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<unsigned char> PngWriter::encode(const FrameBuffer& picture) {
    const int w = picture.width();
    const int h = picture.height();
    // Each row: filter byte 0 (none), then RGB.
    std::vector<unsigned char> raw;
    // A picture of 2 by 2 needs 2 * (1 + 2 * 3) = 14 bytes. The widening to size_t comes before
    // the multiplication, so a large picture does not overflow int.
    raw.reserve(static_cast<std::size_t>(h) * (1 + static_cast<std::size_t>(w) * 3));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = picture.at(x, y);
            raw.push_back(static_cast<unsigned char>(p >> 16));
            raw.push_back(static_cast<unsigned char>(p >> 8));
            raw.push_back(static_cast<unsigned char>(p));
        }
    }
    // compressBound gives the worst case, so the buffer has room even for pixels that do not
    // shrink. compress2 then overwrites packedSize with the length used, and the resize drops the
    // rest.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    put32(header, static_cast<std::uint32_t>(w));
    put32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

bool PngWriter::write(const FrameBuffer& picture, const std::filesystem::path& file, std::string& error) {
    if (picture.width() <= 0 || picture.height() <= 0) {
        error = "the picture is empty";
        return false;
    }
    const auto bytes = encode(picture);
    const std::filesystem::path partial = file.string() + ".part";
    {
        // The stream lives in its own block so that it is closed before the rename; Windows can
        // refuse to rename a file that is still open.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + file.string() + " (is the folder there and writable?)";
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "writing " + file.string() + " failed (is the disk full?)";
            std::error_code ec;
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        // The message is taken before the clean-up, since remove overwrites ec.
        error = "cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace wh
