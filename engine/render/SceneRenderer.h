#pragma once
// The 3D view on the GPU: the sun's shadow map over the ground in view,
// opaque shapes and models in instanced batches near to far, then
// see-through ones and the particles far to near. Lit per pixel by the sun and a sky/ground ambient, with fog that
// fades into the sky.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DetailChoice.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/KeptShadows.h"
#include "engine/render/ModelCache.h"
#include "engine/render/PassClock.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShadowWindow.h"
#include "engine/render/ViewCamera.h"
#include "engine/render/gpu/DepthMap.h"
#include "engine/render/gpu/GpuBuffer.h"
#include "engine/render/gpu/GpuTexture.h"
#include "engine/render/gpu/PassState.h"
#include "engine/render/gpu/ShaderProgram.h"

namespace wh {

class SceneRenderer {
public:
    // The direction towards the sun.
    static Vec3 sunDirection();

    SceneRenderer() = default;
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
        bool lacquered = false;  // paint and glass: the clear coat
        friend bool operator==(const Surface&, const Surface&) = default;
    };
    struct Batch {
        const GpuMesh* mesh = nullptr;
        Surface surface;
        std::vector<MeshInstance> instances;
        float nearest = 0.0F;            // the opaque pass draws near batches first
        std::vector<glm::vec4> spheres;  // casters': each instance's bounds, centre and radius
    };
    struct SeeThrough {
        const GpuMesh* mesh = nullptr;
        Surface surface;
        MeshInstance instance;
        float depth = 0.0F;
    };

    // The sun and the sky, which the sky shares with the lit surfaces.
    struct LightUniforms {
        Uniform sunDirection, sunColor, skyZenith, skyHorizon;
        void find(const ShaderProgram& p);
    };
    struct LitProgram {
        ShaderProgram program;
        LightUniforms light;
        Uniform viewProjection, shadowMatrix, cameraPosition, skyAmbient, groundAmbient, fogStart, fogEnd, shadows,
            shadowTexel, shadowTaps, shadowNormalOffset, shadowMap, texture, opaque, emissive, brakeGlow, lacquer;
        bool load(const std::filesystem::path& shaderDir, std::string& error, const std::vector<std::string>& defines);
    };

    void collect(const SceneView& view, const Frustum& sight, const Frustum* shadowSight, RenderStats& stats);
    void collectShapes(const SceneView& view, const Frustum& sight, const Frustum* shadowSight, RenderStats& stats);
    void collectModel(const DrawModel& d, const Frustum& sight, const Frustum* shadowSight, RenderStats& stats);
    void add(const GpuMesh& mesh, const Surface& surface, const MeshInstance& instance, glm::vec4 sphere,
             bool seeThrough, float depth, bool castsShadow, bool flat);
    // The passes in the order they draw; each sets its own state from pass.
    void shadowPass(const glm::mat4& lightViewProjection, int size, RenderStats& stats);
    // The texels of a size x size map the casters' bounds cover.
    static TexelRect shadowArea(const std::vector<Batch>& casters, const glm::mat4& lightViewProjection, int size);
    void drawCasters(const DepthMap& map, const std::vector<Batch>& casters, bool clear,
                     const glm::mat4& lightViewProjection, int size, RenderStats& stats);
    void setFrameUniforms(const SceneView& view, const ViewCamera& camera, const RenderQuality& quality,
                          const ShadowWindow& window, const glm::mat4& light, bool shadows);
    void opaquePass(PassState pass, RenderStats& stats);
    void seeThroughPass(PassState pass, RenderStats& stats);
    void particlePass(const SceneView& view, const ViewCamera& camera, PassState pass, RenderStats& stats);
    void setOpaque(float opaque);
    void drawBatch(const Batch& batch, RenderStats& stats);
    void bindSurface(const Surface& surface);
    const LitProgram& programOf(const Surface& surface) const {
        return lit_[(surface.texture != 0 ? 1U : 0U) + (surface.lacquered ? 2U : 0U)];
    }

    // Lit surfaces without and with a texture, without and with the clear
    // coat: a software rasteriser runs both sides of a branch on every
    // pixel, so each variant leaves out the work its surfaces do not show.
    std::array<LitProgram, 4> lit_;
    ShaderProgram sky_;
    LightUniforms skyLight_;
    Uniform skyInverseViewProjection_, skyClouds_, skyCloudPuffs_;
    GpuTexture clouds_;
    ShaderProgram shadow_;
    Uniform shadowLightViewProjection_;
    ShaderProgram particle_;
    Uniform particleViewProjection_, particleCameraRight_, particleCameraUp_;
    std::array<std::unique_ptr<GpuMesh>, 5> shapes_;
    std::unique_ptr<GpuMesh> quad_;        // the particles' billboard
    std::unique_ptr<VertexArray> skyVao_;  // no attributes: the sky's triangle is made in its vertex shader
    std::vector<MeshInstance> puffs_;
    ModelCache models_;
    DepthMap shadowMap_;  // the kept map's copy with what moves drawn over it
    DepthMap keptMap_;    // what stands still, drawn again only when stale
    KeptShadows kept_;
    int keptSize_ = 0;
    unsigned shadowTexture_ = 0;  // the map the lit surfaces sample this frame
    std::vector<KeptShadows::Key> casterKeys_;
    std::vector<Batch> keptCasters_;
    std::vector<Batch> onTop_;
    // The copy is the kept map but where it was drawn over; a copy of only
    // there costs a fraction of the whole map's.
    bool copyKept_ = false;
    TexelRect drawnOver_;
    DetailChoice detail_;
    float farFrom_ = 0.0F;  // metres from the eye where far copies take over
    PassState skyPass_;     // the last view's target, for its sky

    std::vector<Batch> opaque_;
    std::vector<Batch> casters_;
    std::vector<SeeThrough> seeThrough_;
    Vec3 eye_{0.0F};
    float pixelsPerRadius_ = 0.0F;  // a radius of 1 m at 1 m is this many pixels on screen
    bool tooSmall(Vec3 centre, float radius) const;
};

}  // namespace wh
