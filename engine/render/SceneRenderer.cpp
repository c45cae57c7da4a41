#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CloudTexture.h"
#include "engine/render/PlacementKey.h"
#include "engine/render/ShadowWindow.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/gpu/GlCheck.h"
#include "engine/render/gpu/PassState.h"

namespace wh {

namespace {

constexpr Vec3 kSunColor{1.0F, 0.95F, 0.86F};
constexpr Vec3 kGroundAmbient{0.16F, 0.145F, 0.12F};
constexpr Vec3 kBrakeGlow{3.0F, 0.05F, 0.02F};
// A part that glows at least this brightly is a light (a lamp, a flame) and
// casts no shadow: a lamp hanging out of view must not drop a shadow with
// nothing over it.
constexpr float kLightGlow = 0.5F;
// A thing narrower than this on screen (its bounding sphere's radius in
// pixels) is left out with its shadow: a far lamp post or sign would cost
// its vertices for less than a pixel of colour, most of it fog.
constexpr float kSmallestPixels = 0.75F;
constexpr int kCloudSize = 256;
// How much clear coat a surface has: paint is lacquered, glass a little less.
constexpr float kPaintLacquer = 1.0F;
constexpr float kGlassLacquer = 0.35F;
// Models with a far copy draw it beyond this share of the view's reach,
// where the fog has begun: a tree there is a dozen pixels across on High.
constexpr float kFarCopyShare = 0.25F;
// Added to the depth of what lies flat on the ground, to draw it after all that stands.
constexpr float kFlatLast = 1.0e6F;

// A power of 2.2 approximates the sRGB curve: 0.5 becomes about 0.22. Components must not be
// negative, or pow gives NaN.
Vec3 linear(const Color& c) { return {std::pow(c.r, 2.2F), std::pow(c.g, 2.2F), std::pow(c.b, 2.2F)}; }

Vec3 linear(Vec3 c) { return {std::pow(c.x, 2.2F), std::pow(c.y, 2.2F), std::pow(c.z, 2.2F)}; }

// An instance's colour as the lit shader takes it: linear, once per instance instead of per pixel.
Color linearAlpha(const Color& c) {
    const Vec3 l = linear(c);
    return {l.x, l.y, l.z, c.a};
}

// A flat thing lying on the ground (the ground itself, a road, a marking)
// shadows nothing but a sliver beside itself, yet would fill the shadow map:
// it casts no shadow. A flat thing up in the air (a canopy) still does.
constexpr float kFlatShare = 0.03F;
constexpr float kOnTheGround = 0.5F;  // metres: the top of a road, a kerb

// Whether a box of half-extents half about the origin, once placed by m, is
// much less tall than it is wide and lies on the ground.
bool flatOnTheGround(const glm::mat4& m, Vec3 half) {
    const glm::mat3 a(m);
    Vec3 extent(0.0F);
    // Summing the absolute columns gives the half-size of the upright box around the turned one. A
    // unit cube scaled to 10 x 0.1 x 10 gives 5, 0.05 and 5: 0.05 is under 3% of 5 (0.15), so it
    // counts as flat if its top is also below half a metre.
    for (int c = 0; c < 3; ++c) extent += glm::abs(a[c]) * half[c];
    return extent.y < kFlatShare * std::max(extent.x, extent.z) && m[3].y + extent.y < kOnTheGround;
}

// The radius of a unit cube's bounding sphere once placed by m.
float placedRadius(const glm::mat4& m, float unitRadius) {
    // The longest axis decides, so uneven scaling still fits inside: a unit cube (radius 0.87)
    // scaled by 2, 1, 1 gets 1.73.
    const float s = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    return unitRadius * s;
}

// A road marking a few centimetres above the asphalt is closer than the depth buffer can tell
// apart far away, so it wins by an offset instead of flickering through.
constexpr PassState::Offset kDecalOffset{-1.0F, -4.0F};
constexpr PassState::Offset kShadowOffset{2.0F, 4.0F};

}  // namespace

Vec3 SceneRenderer::sunDirection() { return glm::normalize(Vec3(0.35F, 0.85F, -0.4F)); }

void SceneRenderer::LightUniforms::find(const ShaderProgram& p) {
    sunDirection = p.uniform("uSunDirection");
    sunColor = p.uniform("uSunColor");
    skyZenith = p.uniform("uSkyZenith");
    skyHorizon = p.uniform("uSkyHorizon");
}

bool SceneRenderer::LitProgram::load(const std::filesystem::path& shaderDir, std::string& error,
                                     const std::vector<std::string>& defines) {
    if (!program.load(shaderDir, "scene", error, defines)) return false;
    light.find(program);
    viewProjection = program.uniform("uViewProjection");
    shadowMatrix = program.uniform("uShadowMatrix");
    cameraPosition = program.uniform("uCameraPosition");
    skyAmbient = program.uniform("uSkyAmbient");
    groundAmbient = program.uniform("uGroundAmbient");
    fogStart = program.uniform("uFogStart");
    fogEnd = program.uniform("uFogEnd");
    shadows = program.uniform("uShadows");
    shadowTexel = program.uniform("uShadowTexel");
    shadowTaps = program.uniform("uShadowTaps");
    shadowNormalOffset = program.uniform("uShadowNormalOffset");
    shadowMap = program.uniform("uShadowMap");
    texture = program.uniform("uTexture");
    opaque = program.uniform("uOpaque");
    emissive = program.uniform("uEmissive");
    brakeGlow = program.uniform("uBrakeGlow");
    lacquer = program.uniform("uLacquer");
    return true;
}

bool SceneRenderer::init(const std::filesystem::path& shaderDir, std::string& error) {
    if (!lit_[0].load(shaderDir, error, {}) || !lit_[1].load(shaderDir, error, {"TEXTURED"}) ||
        !lit_[2].load(shaderDir, error, {"LACQUERED"}) || !lit_[3].load(shaderDir, error, {"TEXTURED", "LACQUERED"}) ||
        !sky_.load(shaderDir, "sky", error) || !shadow_.load(shaderDir, "shadow", error) ||
        !particle_.load(shaderDir, "particle", error)) {
        return false;
    }
    skyLight_.find(sky_);
    skyInverseViewProjection_ = sky_.uniform("uInverseViewProjection");
    skyClouds_ = sky_.uniform("uClouds");
    skyCloudPuffs_ = sky_.uniform("uCloudPuffs");
    const Picture clouds = CloudTexture::make(kCloudSize);
    clouds_ = GpuTexture(pictureTexture(clouds.width, clouds.height, true), clouds.rgba.data());
    shadowLightViewProjection_ = shadow_.uniform("uLightViewProjection");
    particleViewProjection_ = particle_.uniform("uViewProjection");
    particleCameraRight_ = particle_.uniform("uCameraRight");
    particleCameraUp_ = particle_.uniform("uCameraUp");
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const ShapeMesh& m = ShapeMesh::of(static_cast<ShapeForm>(i));
        shapes_[i] = std::make_unique<GpuMesh>(m.vertices, m.indices);
    }
    std::vector<MeshVertex> corners;
    for (const Vec2 c : {Vec2{-0.5F, -0.5F}, Vec2{0.5F, -0.5F}, Vec2{0.5F, 0.5F}, Vec2{-0.5F, 0.5F}}) {
        corners.push_back({Vec3(c, 0.0F), Vec3(0.0F, 0.0F, 1.0F), c + Vec2(0.5F)});
    }
    quad_ = std::make_unique<GpuMesh>(corners, std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    skyVao_ = std::make_unique<VertexArray>();
    return true;
}

void SceneRenderer::add(const GpuMesh& mesh, const Surface& surface, const MeshInstance& instance, glm::vec4 sphere,
                        bool seeThrough, float depth, bool castsShadow, bool flat) {
    if (seeThrough) {
        seeThrough_.push_back({&mesh, surface, instance, depth});
        return;
    }
    // What lies flat on the ground hides nothing else: it draws after what
    // stands on it, so that the depth test spares the ground's hidden pixels.
    const float order = flat ? depth + kFlatLast : depth;
    auto into = [&](std::vector<Batch>& batches) -> Batch& {
        auto it = std::find_if(batches.begin(), batches.end(), [&](const Batch& b) { return b.mesh == &mesh; });
        if (it == batches.end()) {
            batches.push_back({&mesh, surface, {}, order, {}});
            it = batches.end() - 1;
        }
        it->instances.push_back(instance);
        it->nearest = std::min(it->nearest, order);
        return *it;
    };
    if (depth >= 0.0F) into(opaque_);
    if (castsShadow) into(casters_).spheres.push_back(sphere);
}

bool SceneRenderer::tooSmall(Vec3 centre, float radius) const {
    // The radius in pixels is radius * pixelsPerRadius_ / distance; multiplying by the distance
    // avoids dividing by zero at the eye. With 1000 pixels per unit, a radius of 0.3 at distance
    // 500 is 0.6 pixels: 300 < 375, so it is left out.
    return radius * pixelsPerRadius_ < kSmallestPixels * glm::length(centre - eye_);
}

void SceneRenderer::collect(const SceneView& view, const Frustum& sight, const Frustum* shadowSight,
                            RenderStats& stats) {
    opaque_.clear();
    casters_.clear();
    seeThrough_.clear();
    collectShapes(view, sight, shadowSight, stats);
    for (const DrawModel& d : view.models) {
        if (d.model != nullptr) collectModel(d, sight, shadowSight, stats);
    }
}

void SceneRenderer::collectShapes(const SceneView& view, const Frustum& sight, const Frustum* shadowSight,
                                  RenderStats& stats) {
    const float unitRadius = std::sqrt(3.0F) * 0.5F;
    for (const DrawShape& s : view.shapes) {
        const Vec3 centre(s.model[3]);
        const float radius = placedRadius(s.model, unitRadius);
        const bool seen = !tooSmall(centre, radius) && sight.sees(centre, radius);
        const bool seeThrough = s.color.a < 0.999F;
        const bool flat = flatOnTheGround(s.model, Vec3(0.5F));
        const bool casts = !seeThrough && shadowSight != nullptr && !flat && shadowSight->sees(centre, radius);
        if (!seen && !casts) continue;
        if (seen) ++stats.shapesDrawn;
        MeshInstance instance{s.model, linearAlpha(s.color), {0.6F, 0.0F, 0.0F, 0.0F}};
        const float depth = seen ? glm::length(centre - eye_) : -1.0F;
        add(*shapes_[static_cast<std::size_t>(s.form) % shapes_.size()], Surface{}, instance, glm::vec4(centre, radius),
            seeThrough && seen, depth, casts, flat);
    }
}

void SceneRenderer::collectModel(const DrawModel& d, const Frustum& sight, const Frustum* shadowSight,
                                 RenderStats& stats) {
    const ModelData& data = *d.model;
    const Vec3 centre(d.world * glm::vec4((data.boundsMin + data.boundsMax) * 0.5F, 1.0F));
    const float radius = placedRadius(d.world, glm::length(data.boundsMax - data.boundsMin) * 0.5F);
    const bool seen = !tooSmall(centre, radius) && sight.sees(centre, radius);
    const glm::mat4 aroundCentre = d.world * glm::translate(glm::mat4(1.0F), (data.boundsMin + data.boundsMax) * 0.5F);
    const bool flat = flatOnTheGround(aroundCentre, (data.boundsMax - data.boundsMin) * 0.5F);
    const bool casts = shadowSight != nullptr && !flat && shadowSight->sees(centre, radius);
    if (!seen && !casts) return;
    if (seen) ++stats.modelsDrawn;
    const GpuModel& gpu = models_.get(data);
    const float depth = seen ? glm::length(centre - eye_) : -1.0F;
    // Shadows always from the whole model: the kept shadow map must not change with the eye.
    const bool drawFar = seen && data.hasFarCopy() && detail_.far(&data, d.world, depth, farFrom_);
    for (std::size_t i = 0; i < data.primitives.size(); ++i) {
        const MeshPrimitive& p = data.primitives[i];
        const bool inView = seen && p.far == drawFar;
        const bool inShadow = casts && !p.far;
        if (!inView && !inShadow) continue;
        MeshMaterial material;
        if (p.material >= 0 && static_cast<std::size_t>(p.material) < data.materials.size()) {
            material = data.materials[static_cast<std::size_t>(p.material)];
        }
        Surface surface;
        if (material.texture >= 0 && static_cast<std::size_t>(material.texture) < gpu.textures.size()) {
            surface.texture = gpu.textures[static_cast<std::size_t>(material.texture)].id();
        }
        surface.emissive = linear(material.emissive);
        surface.decal = material.role == MaterialRole::Marking;
        const bool brake = material.role == MaterialRole::Brake;
        if (brake) surface.brakeGlow = kBrakeGlow;
        Color color = material.role == MaterialRole::Paint && d.hasPaint ? d.paint : material.baseColor;
        if (d.ghost.a > 0.0F) {
            // One plain colour all over, so that a ghost is never taken for a real vehicle.
            color = d.ghost;
            surface.texture = 0;
            surface.emissive = Vec3(0.0F);
        }
        const bool seeThrough = material.transparent || color.a < 0.999F;
        const bool light = std::max({material.emissive.r, material.emissive.g, material.emissive.b}) >= kLightGlow;
        const float lacquer = material.role == MaterialRole::Paint   ? kPaintLacquer
                              : material.role == MaterialRole::Glass ? kGlassLacquer
                                                                     : 0.0F;
        surface.lacquered = lacquer > 0.0F;
        MeshInstance instance{
            d.world, linearAlpha(color), {material.roughness, material.metallic, lacquer, brake ? d.brake : 0.0F}};
        add(*gpu.meshes[i], surface, instance, glm::vec4(centre, radius), seeThrough && inView, inView ? depth : -1.0F,
            inShadow && !seeThrough && !light, flat);
    }
}

void SceneRenderer::bindSurface(const Surface& surface) {
    const LitProgram& lit = programOf(surface);
    lit.program.use();
    if (surface.texture != 0) GpuTexture::bind(1, surface.texture);
    lit.program.set(lit.emissive, surface.emissive);
    lit.program.set(lit.brakeGlow, surface.brakeGlow);
    setDepthOffset(surface.decal ? kDecalOffset : PassState::Offset{});
}

void SceneRenderer::drawBatch(const Batch& batch, RenderStats& stats) {
    stats.triangles += batch.mesh->draw(batch.instances.data(), batch.instances.size());
    ++stats.drawCalls;
}

void SceneRenderer::drawCasters(const DepthMap& map, const std::vector<Batch>& casters, bool clear,
                                const glm::mat4& lightViewProjection, int size, RenderStats& stats) {
    PassState pass;
    pass.framebuffer = map.framebuffer();
    pass.width = pass.height = size;
    pass.depth = PassState::Depth::Less;
    pass.offset = kShadowOffset;
    beginPass(pass, {std::nullopt, clear});
    shadow_.use();
    shadow_.set(shadowLightViewProjection_, lightViewProjection);
    for (const Batch& b : casters) drawBatch(b, stats);
    checkGl("shadow");
}

void SceneRenderer::shadowPass(const glm::mat4& lightViewProjection, int size, RenderStats& stats) {
    casterKeys_.clear();
    for (const Batch& b : casters_) {
        for (const MeshInstance& i : b.instances) casterKeys_.push_back(placementKey(b.mesh, i.world));
    }
    const bool redraw = kept_.begin(casterKeys_, lightViewProjection);
    keptCasters_.clear();
    onTop_.clear();
    std::size_t k = 0;
    for (const Batch& b : casters_) {
        Batch held{b.mesh, b.surface, {}, 0.0F, {}};
        Batch over{b.mesh, b.surface, {}, 0.0F, {}};
        for (std::size_t i = 0; i < b.instances.size(); ++i) {
            Batch& into = kept_.holds(casterKeys_[k++]) ? held : over;
            into.instances.push_back(b.instances[i]);
            into.spheres.push_back(b.spheres[i]);
        }
        if (redraw && !held.instances.empty()) keptCasters_.push_back(std::move(held));
        if (!over.instances.empty()) onTop_.push_back(std::move(over));
    }
    if (redraw) {
        drawCasters(keptMap_, keptCasters_, true, lightViewProjection, size, stats);
        copyKept_ = false;
    }
    if (onTop_.empty()) {
        shadowTexture_ = keptMap_.texture();
        return;
    }
    if (kept_.kept() == 0) {
        // With nothing kept there is nothing to copy.
        drawCasters(shadowMap_, onTop_, true, lightViewProjection, size, stats);
        copyKept_ = false;
    } else {
        shadowMap_.copyFrom(keptMap_, copyKept_ ? drawnOver_ : TexelRect{0, 0, size, size});
        copyKept_ = true;
        drawnOver_ = shadowArea(onTop_, lightViewProjection, size);
        drawCasters(shadowMap_, onTop_, false, lightViewProjection, size, stats);
    }
    shadowTexture_ = shadowMap_.texture();
}

TexelRect SceneRenderer::shadowArea(const std::vector<Batch>& casters, const glm::mat4& lightViewProjection, int size) {
    // The light's view is square on: a sphere covers a square of the map,
    // as wide per metre as the matrix's first two rows are long. A texel to
    // spare on each side for the rasteriser's rounding.
    const float half = static_cast<float>(size) * 0.5F;
    const float perMetreX = glm::length(Vec3(glm::row(lightViewProjection, 0))) * half;
    const float perMetreY = glm::length(Vec3(glm::row(lightViewProjection, 1))) * half;
    Vec2 lo(static_cast<float>(size));
    Vec2 hi(0.0F);
    for (const Batch& b : casters) {
        for (const glm::vec4& s : b.spheres) {
            const glm::vec4 at = lightViewProjection * glm::vec4(Vec3(s), 1.0F);
            const Vec2 texel = (Vec2(at) / at.w + 1.0F) * half;
            const Vec2 reach = Vec2(perMetreX, perMetreY) * s.w + 1.0F;
            lo = glm::min(lo, texel - reach);
            hi = glm::max(hi, texel + reach);
        }
    }
    auto clampToMap = [size](float v) { return std::clamp(static_cast<int>(std::floor(v)), 0, size); };
    return {clampToMap(lo.x), clampToMap(lo.y), clampToMap(std::ceil(hi.x)), clampToMap(std::ceil(hi.y))};
}

void SceneRenderer::setFrameUniforms(const SceneView& view, const ViewCamera& camera, const RenderQuality& quality,
                                     const ShadowWindow& window, const glm::mat4& light, bool shadows) {
    const Color bg = view.background;
    const Vec3 zenith = linear(bg);
    const Vec3 horizon = linear(Vec3(bg.r, bg.g, bg.b) * 0.65F + Vec3(0.35F));
    const Vec3 sun = sunDirection();
    auto setLight = [&](const ShaderProgram& p, const LightUniforms& u) {
        p.use();
        p.set(u.sunDirection, sun);
        p.set(u.sunColor, kSunColor);
        p.set(u.skyZenith, zenith);
        p.set(u.skyHorizon, horizon);
    };
    setLight(sky_, skyLight_);
    sky_.set(skyInverseViewProjection_, glm::inverse(camera.viewProjection));
    sky_.set(skyClouds_, 2);
    sky_.set(skyCloudPuffs_, quality.detail ? 1 : 0);
    const glm::mat4 toTexture = glm::translate(glm::mat4(1.0F), Vec3(0.5F)) * glm::scale(glm::mat4(1.0F), Vec3(0.5F));
    const float shadowTexel = 1.0F / static_cast<float>(std::max(quality.shadowSize, 1));
    for (const LitProgram& lit : lit_) {
        const ShaderProgram& p = lit.program;
        setLight(p, lit.light);
        p.set(lit.viewProjection, camera.viewProjection);
        p.set(lit.shadowMatrix, toTexture * light);
        p.set(lit.cameraPosition, camera.position);
        p.set(lit.skyAmbient, (zenith + horizon) * 0.5F * 0.8F + Vec3(0.04F));
        p.set(lit.groundAmbient, kGroundAmbient);
        p.set(lit.fogStart, quality.drawDistance * 0.2F);
        p.set(lit.fogEnd, quality.drawDistance);
        p.set(lit.shadows, shadows ? 1 : 0);
        p.set(lit.shadowTexel, shadowTexel);
        p.set(lit.shadowTaps, std::max(quality.shadowTaps, 1));
        p.set(lit.shadowNormalOffset, 3.0F * window.reach * shadowTexel);
        p.set(lit.shadowMap, 0);
        p.set(lit.texture, 1);
        p.set(lit.lacquer, quality.detail ? 1 : 0);
    }
    GpuTexture::bind(0, shadows ? shadowTexture_ : 0);
    GpuTexture::bind(2, clouds_.id());
}

void SceneRenderer::setOpaque(float opaque) {
    for (const LitProgram& lit : lit_) {
        lit.program.use();
        lit.program.set(lit.opaque, opaque);
    }
}

void SceneRenderer::opaquePass(PassState pass, RenderStats& stats) {
    // Near to far, covering what they draw whole: the depth test then turns
    // away the pixels of what stands behind before they are shaded.
    setOpaque(1.0F);
    std::sort(opaque_.begin(), opaque_.end(), [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    const Vec3 eye = eye_;
    auto nearer = [eye](const MeshInstance& a, const MeshInstance& b) {
        return glm::length(Vec3(a.world[3]) - eye) < glm::length(Vec3(b.world[3]) - eye);
    };
    for (Batch& b : opaque_) std::sort(b.instances.begin(), b.instances.end(), nearer);
    pass.depth = PassState::Depth::Less;
    beginPass(pass);
    for (const Batch& b : opaque_) {
        bindSurface(b.surface);
        drawBatch(b, stats);
    }
    checkGl("opaque");
}

void SceneRenderer::seeThroughPass(PassState pass, RenderStats& stats) {
    // Far to near over what is drawn; runs of one mesh go together.
    setOpaque(0.0F);
    std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                     [](const SeeThrough& a, const SeeThrough& b) { return a.depth > b.depth; });
    pass.depth = PassState::Depth::LessKept;
    pass.blend = PassState::Blend::Alpha;
    beginPass(pass);
    Batch run;
    for (std::size_t i = 0; i <= seeThrough_.size(); ++i) {
        if (i == seeThrough_.size() || (run.mesh != nullptr && run.mesh != seeThrough_[i].mesh)) {
            if (run.mesh != nullptr) {
                bindSurface(run.surface);
                drawBatch(run, stats);
            }
            run = Batch{};
            if (i == seeThrough_.size()) break;
        }
        run.mesh = seeThrough_[i].mesh;
        run.surface = seeThrough_[i].surface;
        run.instances.push_back(seeThrough_[i].instance);
    }
    checkGl("see-through");
}

void SceneRenderer::particlePass(const SceneView& view, const ViewCamera& camera, PassState pass, RenderStats& stats) {
    if (view.particles.empty()) return;
    const Frustum sight(camera.viewProjection);
    std::vector<std::pair<float, const DrawParticle*>> order;
    for (const DrawParticle& p : view.particles) {
        if (sight.sees(p.position, p.size)) order.emplace_back(glm::length(p.position - eye_), &p);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    puffs_.clear();
    for (const auto& [depth, p] : order) {
        glm::mat4 placed(0.0F);
        placed[0].x = p->size;
        placed[3] = glm::vec4(p->position, 1.0F);
        puffs_.push_back({placed, p->color, {p->glow ? 1.0F : 0.0F, 0.0F, 0.0F, 0.0F}});
    }
    if (puffs_.empty()) return;
    pass.depth = PassState::Depth::LessKept;
    pass.blend = PassState::Blend::Premultiplied;
    beginPass(pass);
    particle_.use();
    const glm::mat4 toWorld = glm::inverse(camera.view);
    particle_.set(particleViewProjection_, camera.viewProjection);
    particle_.set(particleCameraRight_, Vec3(toWorld[0]));
    particle_.set(particleCameraUp_, Vec3(toWorld[1]));
    stats.triangles += quad_->draw(puffs_.data(), puffs_.size());
    ++stats.drawCalls;
    checkGl("particles");
}

void SceneRenderer::draw(const SceneView& view, const RenderQuality& quality, int width, int height, bool skyUnder,
                         RenderStats& stats, PassClock& clock) {
    PassState pass;
    pass.framebuffer = boundFramebuffer();
    pass.width = width;
    pass.height = height;
    const ViewCamera camera(view, static_cast<float>(width) / static_cast<float>(std::max(height, 1)),
                            quality.drawDistance);
    eye_ = camera.position;
    farFrom_ = quality.drawDistance * kFarCopyShare;
    pixelsPerRadius_ = camera.projection[1][1] * 0.5F * static_cast<float>(height);
    if (quality.shadowSize != keptSize_) {
        kept_.forget();
        copyKept_ = false;
        keptSize_ = quality.shadowSize;
    }
    const bool shadows =
        quality.shadowSize > 0 && shadowMap_.resize(quality.shadowSize) && keptMap_.resize(quality.shadowSize);
    const ShadowWindow window = ShadowWindow::follow(camera, sunDirection(), quality.shadowSize);
    const glm::mat4 light = shadows ? window.lightViewProjection : glm::mat4(1.0F);
    const Frustum shadowSight(light);
    collect(view, Frustum(camera.viewProjection), shadows ? &shadowSight : nullptr, stats);
    clock.lap(RenderPass::Prepare, stats);
    if (shadows) shadowPass(light, quality.shadowSize, stats);
    clock.lap(RenderPass::Shadow, stats);

    // Clear to nothing: the colour holds what is drawn with its coverage in
    // alpha, for the sky to go under it once the samples are resolved.
    beginPass(pass, {Color{0.0F, 0.0F, 0.0F, 0.0F}, true});
    setFrameUniforms(view, camera, quality, window, light, shadows);
    opaquePass(pass, stats);
    clock.lap(RenderPass::Opaque, stats);
    skyPass_ = pass;
    if (!skyUnder) {
        drawSky(false, stats);
        clock.lap(RenderPass::Sky, stats);
    }
    seeThroughPass(pass, stats);
    clock.lap(RenderPass::SeeThrough, stats);
    particlePass(view, camera, pass, stats);
    clock.lap(RenderPass::Particles, stats);
    models_.endFrame();
    detail_.endFrame();
}

void SceneRenderer::drawSky(bool under, RenderStats& stats) {
    PassState pass = skyPass_;
    pass.framebuffer = boundFramebuffer();
    if (under) {
        // By how much of each pixel the view leaves uncovered: the same as
        // drawing the sky first.
        pass.blend = PassState::Blend::Under;
    } else {
        // Only where nothing stands: the triangle lies on the far plane.
        pass.depth = PassState::Depth::LessEqualKept;
    }
    beginPass(pass);
    sky_.use();
    skyVao_->draw(0, 3);
    ++stats.drawCalls;
    checkGl("sky");
}

}  // namespace wh
