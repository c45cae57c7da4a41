#pragma once
// The 3D view on the GPU: the sun's shadow map over the ground in view,
// opaque shapes and models in instanced batches, then see-through ones and
// the particles far to near. Lit per pixel by the sun and a sky/ground ambient, with fog that
// fades into the sky.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GpuMesh.h"
#include "engine/render/ModelCache.h"
#include "engine/render/PassClock.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ViewCamera.h"

namespace wh {

class SceneRenderer {
public:
    // The direction towards the sun.
    static Vec3 sunDirection();

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool init(const std::filesystem::path& shaderDir, std::string& error);
    // Draws the view into the bound frame buffer, width x height pixels. With
    // skyUnder it leaves out the sky and keeps each pixel's coverage in
    // alpha, for drawSky(true) once a multisampled view is resolved: the sky
    // is then shaded once a pixel, not once a sample; a view without samples
    // draws its sky where nothing stands, which spares the blending.
    void draw(const SceneView& view, const RenderQuality& quality, int width, int height, bool skyUnder,
              RenderStats& stats, PassClock& clock);
    // The last view's sky into the bound frame buffer: under what is there,
    // or only where its depth is still clear.
    void drawSky(bool under, RenderStats& stats);
    ModelCache& models() { return models_; }

private:
    // How a batch's surface is drawn beyond its instances.
    struct Surface {
        unsigned texture = 0;
        Vec3 emissive{0.0F};
        Vec3 brakeGlow{0.0F};
        bool decal = false;
        friend bool operator==(const Surface&, const Surface&) = default;
    };
    struct Batch {
        const GpuMesh* mesh = nullptr;
        Surface surface;
        std::vector<MeshInstance> instances;
    };
    struct SeeThrough {
        const GpuMesh* mesh = nullptr;
        Surface surface;
        MeshInstance instance;
        float depth = 0.0F;
    };

    void collect(const SceneView& view, const Frustum& sight, const Frustum* shadowSight, RenderStats& stats);
    void add(const GpuMesh& mesh, const Surface& surface, const MeshInstance& instance, bool seeThrough, float depth,
             bool castsShadow);
    void shadowPass(const glm::mat4& lightViewProjection, int size, RenderStats& stats);
    void drawBatch(const Batch& batch, RenderStats& stats);
    void bindSurface(const Surface& surface);
    const ShaderProgram& programOf(const Surface& surface) const { return surface.texture != 0 ? textured_ : plain_; }
    void particlePass(const SceneView& view, const ViewCamera& camera, RenderStats& stats);
    bool ensureShadowMap(int size);

    // Lit surfaces without and with a texture: the plain one skips the
    // texture lookup a software rasteriser would otherwise pay on every pixel.
    ShaderProgram plain_;
    ShaderProgram textured_;
    ShaderProgram sky_;
    ShaderProgram shadow_;
    ShaderProgram particle_;
    std::array<std::unique_ptr<GpuMesh>, 5> shapes_;
    std::unique_ptr<GpuMesh> quad_;  // the particles' billboard
    std::vector<MeshInstance> puffs_;
    ModelCache models_;
    unsigned skyVao_ = 0;
    unsigned white_ = 0;
    unsigned shadowTexture_ = 0;
    unsigned shadowFramebuffer_ = 0;
    int shadowSize_ = 0;

    std::vector<Batch> opaque_;
    std::vector<Batch> casters_;
    std::vector<SeeThrough> seeThrough_;
    Vec3 eye_{0.0F};
    float pixelsPerRadius_ = 0.0F;  // a radius of 1 m at 1 m is this many pixels on screen
    bool tooSmall(Vec3 centre, float radius) const;
};

}  // namespace wh
