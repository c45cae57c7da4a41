#pragma once
// A 2D texture on the GPU, and the one place where a texture is set up:
// colour (RGBA8) or depth, sampled linearly, mipmapped or not, repeating or
// clamped at its edges, and compared against a depth when it is a shadow map.

#include <cstdint>

namespace wh {

struct TextureDesc {
    enum class Format { Rgba8, Depth24 };
    int width = 1;
    int height = 1;
    Format format = Format::Rgba8;
    bool mipmaps = false;
    bool repeat = false;
    bool depthCompare = false;  // sampled as a shadow map: the stored depth against the one looked up
};

// A picture's texture: RGBA8, mipmapped, repeating or clamped.
inline TextureDesc pictureTexture(int width, int height, bool repeat) {
    return {width, height, TextureDesc::Format::Rgba8, true, repeat, false};
}

class GpuTexture {
public:
    GpuTexture() = default;
    // With rgba null the texels are left for write().
    GpuTexture(const TextureDesc& desc, const std::uint8_t* rgba);
    ~GpuTexture();
    GpuTexture(GpuTexture&& other) noexcept;
    GpuTexture& operator=(GpuTexture&& other) noexcept;
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    // The handle draws name the texture by; 0 for none.
    unsigned id() const { return id_; }
    // RGBA8 pixels, rows from the top, into the rectangle at x, y.
    void write(int x, int y, int width, int height, const std::uint8_t* rgba) const;
    // Texture id to texture unit `unit` of the programs' samplers (0 unbinds).
    static void bind(int unit, unsigned id);

private:
    unsigned id_ = 0;
};

}  // namespace wh
