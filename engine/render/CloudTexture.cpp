/*
 * Fills a square picture with value noise, computed texel by texel. Each channel sums five
 * octaves, each octave blends hashed values at the four lattice corners around the point, and the
 * lattice wraps at the octave's period. Nothing but the coordinates and fixed seeds goes in, so
 * the same size gives the same picture.
 */
#include "engine/render/CloudTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wh {

namespace {

// A fixed value in 0..1 for a lattice point, wrapped to the period so the picture tiles.
float lattice(int x, int y, int period, std::uint32_t seed) {
    // The remainder of a negative number is negative in C++, hence the second step: -1 with period
    // 4 becomes 3.
    const auto wrap = [period](int v) { return static_cast<std::uint32_t>(((v % period) + period) % period); };
    std::uint32_t h = wrap(x) * 0x8DA6B343U ^ wrap(y) * 0xD8163841U ^ seed * 0xCB1AB31FU;
    h ^= h >> 13;
    h *= 0x5BD1E995U;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFU) / 65535.0F;
}

// The slope is zero at 0 and 1, so neighbouring cells join without a crease.
float smooth(float t) { return t * t * (3.0F - 2.0F * t); }

float valueNoise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = smooth(x - static_cast<float>(x0));
    const float fy = smooth(y - static_cast<float>(y0));
    const float a = lattice(x0, y0, period, seed);
    const float b = lattice(x0 + 1, y0, period, seed);
    const float c = lattice(x0, y0 + 1, period, seed);
    const float d = lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) * (1.0F - fy) + (c + (d - c) * fx) * fy;
}

// Octaves of noise at u, v in 0..1, the first with `cells` cells across.
float layered(float u, float v, int cells, std::uint32_t seed) {
    float sum = 0.0F;
    float weight = 0.5F;
    float total = 0.0F;
    for (int octave = 0; octave < 5; ++octave) {
        // The period doubles with the frequency (4, 8, 16, 32, 64 for 4 cells), so every octave
        // repeats exactly at u or v = 1.
        const int period = cells << octave;
        sum += weight * valueNoise(u * static_cast<float>(period), v * static_cast<float>(period), period,
                                   seed + static_cast<std::uint32_t>(octave));
        total += weight;
        weight *= 0.5F;
    }
    // The weights add up to 0.96875, and dividing by them brings the sum back to 0..1.
    return sum / total;
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0F, 1.0F) * 255.0F + 0.5F); }

}  // namespace

Picture CloudTexture::make(int size) {
    Picture p;
    p.width = p.height = size;
    p.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    // Divided by size, not size - 1: the last texel stops one step short of 1, where the first one
    // follows when tiled.
    const float step = 1.0F / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) * step;
            const float v = static_cast<float>(y) * step;
            std::uint8_t* texel =
                &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) *
                        4];
            texel[0] = byte(layered(u, v, 4, 11U));
            texel[1] = byte(layered(u, v, 8, 29U));
            texel[2] = 0;
            texel[3] = 255;
        }
    }
    return p;
}

}  // namespace wh
