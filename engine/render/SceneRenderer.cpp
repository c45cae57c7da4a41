/*
 * Turns the shapes, models and particles of a view into batched, instanced OpenGL draws. Each
 * frame, draw first culls into three lists kept as members: opaque batches, shadow casters and
 * single see-through parts. The casters fill a depth map seen from the sun, which the lit shaders
 * then read; the opaque batches follow, then the see-through parts and particles, both far to
 * near. The sky comes between these two, or afterwards when the caller asks, through drawSky,
 * which relies on uniforms draw has set. init has to succeed first, with a GL context current
 * throughout.
 */
#include "engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlCheck.h"
#include "engine/render/ShadowWindow.h"
#include "engine/render/ShapeMesh.h"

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

// These helpers write to the program in use, so p.use() has to come first.
void uniform(const ShaderProgram& p, const char* name, Vec3 v) { glUniform3f(p.uniform(name), v.x, v.y, v.z); }
void uniform(const ShaderProgram& p, const char* name, float v) { glUniform1f(p.uniform(name), v); }
void uniform(const ShaderProgram& p, const char* name, int v) { glUniform1i(p.uniform(name), v); }
void uniform(const ShaderProgram& p, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(p.uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace

Vec3 SceneRenderer::sunDirection() { return glm::normalize(Vec3(0.35F, 0.85F, -0.4F)); }

SceneRenderer::~SceneRenderer() {
    if (skyVao_ != 0) glDeleteVertexArrays(1, &skyVao_);
    if (white_ != 0) glDeleteTextures(1, &white_);
    if (shadowTexture_ != 0) glDeleteTextures(1, &shadowTexture_);
    if (shadowFramebuffer_ != 0) glDeleteFramebuffers(1, &shadowFramebuffer_);
}

bool SceneRenderer::init(const std::filesystem::path& shaderDir, std::string& error) {
    // The scene shader is loaded twice, plain and with TEXTURED; the chain stops at the first
    // failure, so error tells of that one.
    if (!plain_.load(shaderDir, "scene", error) || !textured_.load(shaderDir, "scene", error, {"TEXTURED"}) ||
        !sky_.load(shaderDir, "sky", error) || !shadow_.load(shaderDir, "shadow", error) ||
        !particle_.load(shaderDir, "particle", error)) {
        return false;
    }
    // The slot is the form's numeric value, which is how collect finds the mesh again.
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const ShapeMesh& m = ShapeMesh::of(static_cast<ShapeForm>(i));
        shapes_[i] = std::make_unique<GpuMesh>(m.vertices, m.indices);
    }
    std::vector<MeshVertex> corners;
    // A unit square about the origin with texture coordinates from 0 to 1; particlePass draws it
    // once per puff.
    for (const Vec2 c : {Vec2{-0.5F, -0.5F}, Vec2{0.5F, -0.5F}, Vec2{0.5F, 0.5F}, Vec2{-0.5F, 0.5F}}) {
        corners.push_back({Vec3(c, 0.0F), Vec3(0.0F, 0.0F, 1.0F), c + Vec2(0.5F)});
    }
    quad_ = std::make_unique<GpuMesh>(corners, std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    // Stays empty: drawSky issues three vertices without any vertex buffer.
    glGenVertexArrays(1, &skyVao_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = uploadTexture(1, 1, white, true);
    return true;
}

bool SceneRenderer::ensureShadowMap(int size) {
    // A size the driver refused is remembered as well, so it answers false at once instead of
    // being tried again every frame.
    if (size == shadowSize_) return shadowFramebuffer_ != 0;
    if (shadowTexture_ != 0) glDeleteTextures(1, &shadowTexture_);
    if (shadowFramebuffer_ != 0) glDeleteFramebuffers(1, &shadowFramebuffer_);
    shadowTexture_ = shadowFramebuffer_ = 0;
    shadowSize_ = size;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the outcome of a depth comparison, not the depth. OpenGL ES 3.0 also allows
    // linear filtering of this depth format only with comparison on; without it the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour output and reading are switched off for this
    // framebuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &shadowFramebuffer_);
        shadowFramebuffer_ = 0;
    }
    return shadowFramebuffer_ != 0;
}

void SceneRenderer::add(const GpuMesh& mesh, const Surface& surface, const MeshInstance& instance, bool seeThrough,
                        float depth, bool castsShadow) {
    // See-through parts stay single with their depth, because they must be sorted before they can
    // be grouped. Everything else is batched by mesh alone: a batch draws with the surface of its
    // first instance, and what differs between instances travels in MeshInstance.
    if (seeThrough) {
        seeThrough_.push_back({&mesh, surface, instance, depth});
        return;
    }
    auto into = [&](std::vector<Batch>& batches) {
        auto it = std::find_if(batches.begin(), batches.end(), [&](const Batch& b) { return b.mesh == &mesh; });
        if (it == batches.end()) {
            batches.push_back({&mesh, surface, {}});
            it = batches.end() - 1;
        }
        it->instances.push_back(instance);
    };
    // A negative depth marks a thing out of sight. It can still throw a shadow into the view, so
    // it may join the casters without being drawn itself.
    if (depth >= 0.0F) into(opaque_);
    if (castsShadow) into(casters_);
}

bool SceneRenderer::tooSmall(Vec3 centre, float radius) const {
    // The radius in pixels is radius * pixelsPerRadius_ / distance; multiplying by the distance
    // avoids dividing by zero at the eye. With 1000 pixels per unit, a radius of 0.3 at distance
    // 500 is 0.6 pixels: 300 < 375, so it is left out.
    return radius * pixelsPerRadius_ < kSmallestPixels * glm::length(centre - eye_);
}

// Refills the three lists from the view. A thing large enough on screen is tested against the
// camera's and the sun's frustum separately and dropped only if neither wants it. tooSmall and the
// depths read eye_ and pixelsPerRadius_, so draw sets those first.
void SceneRenderer::collect(const SceneView& view, const Frustum& sight, const Frustum* shadowSight,
                            RenderStats& stats) {
    opaque_.clear();
    casters_.clear();
    seeThrough_.clear();
    const float unitRadius = std::sqrt(3.0F) * 0.5F;
    for (const DrawShape& s : view.shapes) {
        const Vec3 centre(s.model[3]);
        const float radius = placedRadius(s.model, unitRadius);
        if (tooSmall(centre, radius)) continue;
        const bool seen = sight.sees(centre, radius);
        const bool seeThrough = s.color.a < 0.999F;
        const bool casts = !seeThrough && shadowSight != nullptr && !flatOnTheGround(s.model, Vec3(0.5F)) &&
                           shadowSight->sees(centre, radius);
        if (!seen && !casts) continue;
        if (seen) ++stats.shapesDrawn;
        // The same order as for models below: roughness 0.6, no metal, an unused zero and no brake
        // light.
        MeshInstance instance{s.model, linearAlpha(s.color), {0.6F, 0.0F, 0.0F, 0.0F}};
        const float depth = seen ? glm::length(centre - eye_) : -1.0F;
        add(*shapes_[static_cast<std::size_t>(s.form) % shapes_.size()], Surface{}, instance, seeThrough && seen, depth,
            casts);
    }
    for (const DrawModel& d : view.models) {
        if (d.model == nullptr) continue;
        const ModelData& data = *d.model;
        const Vec3 centre(d.world * glm::vec4((data.boundsMin + data.boundsMax) * 0.5F, 1.0F));
        const float radius = placedRadius(d.world, glm::length(data.boundsMax - data.boundsMin) * 0.5F);
        if (tooSmall(centre, radius)) continue;
        const bool seen = sight.sees(centre, radius);
        // flatOnTheGround expects a box about the origin, but a model's bounds may lie off it, so
        // the matrix first shifts to their centre.
        const glm::mat4 aroundCentre =
            d.world * glm::translate(glm::mat4(1.0F), (data.boundsMin + data.boundsMax) * 0.5F);
        const bool casts = shadowSight != nullptr &&
                           !flatOnTheGround(aroundCentre, (data.boundsMax - data.boundsMin) * 0.5F) &&
                           shadowSight->sees(centre, radius);
        if (!seen && !casts) continue;
        if (seen) ++stats.modelsDrawn;
        // Asked for only after culling, so a model that is neither seen nor casting is not
        // fetched.
        const GpuModel& gpu = models_.get(data);
        const float depth = seen ? glm::length(centre - eye_) : -1.0F;
        for (std::size_t i = 0; i < data.primitives.size(); ++i) {
            const MeshPrimitive& p = data.primitives[i];
            MeshMaterial material;
            // A primitive without a valid material index keeps the default material.
            if (p.material >= 0 && static_cast<std::size_t>(p.material) < data.materials.size()) {
                material = data.materials[static_cast<std::size_t>(p.material)];
            }
            Surface surface;
            if (material.texture >= 0 && static_cast<std::size_t>(material.texture) < gpu.textures.size()) {
                surface.texture = gpu.textures[static_cast<std::size_t>(material.texture)];
            }
            surface.emissive = linear(material.emissive);
            surface.decal = material.decal;
            const bool brake = material.name == "Brake";
            // The surface holds the glow's colour and the instance its strength, so vehicles of
            // one model share a batch whether braking or not.
            if (brake) surface.brakeGlow = kBrakeGlow;
            Color color = material.paint && d.hasPaint ? d.paint : material.baseColor;
            if (d.ghost.a > 0.0F) {
                // One plain colour all over, so that a ghost is never taken for a real vehicle.
                color = d.ghost;
                surface.texture = 0;
                surface.emissive = Vec3(0.0F);
            }
            const bool seeThrough = material.transparent || color.a < 0.999F;
            // Compares the emissive as stored, before linear: a stored 0.5 reaches the limit
            // although its linear value is only about 0.22.
            const bool light = std::max({material.emissive.r, material.emissive.g, material.emissive.b}) >= kLightGlow;
            MeshInstance instance{
                d.world, linearAlpha(color), {material.roughness, material.metallic, 0.0F, brake ? d.brake : 0.0F}};
            // meshes runs parallel to the model's primitives, so index i must mean the same part
            // in both. A see-through part that is out of sight arrives here with depth -1 and no
            // shadow, and add then drops it.
            add(*gpu.meshes[i], surface, instance, seeThrough && seen, depth, casts && !seeThrough && !light);
        }
    }
}

void SceneRenderer::bindSurface(const Surface& surface) {
    const ShaderProgram& p = programOf(surface);
    p.use();
    if (surface.texture != 0) {
        // Unit 1, because the shadow map stays bound to unit 0 for the whole pass; draw gives the
        // samplers the same numbers.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, surface.texture);
    }
    uniform(p, "uEmissive", surface.emissive);
    uniform(p, "uBrakeGlow", surface.brakeGlow);
    // A road marking a few centimetres above the asphalt is closer than the depth buffer can tell
    // apart far away, so it wins by an offset instead of flickering through.
    if (surface.decal) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0F, -4.0F);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

void SceneRenderer::drawBatch(const Batch& batch, RenderStats& stats) {
    stats.triangles += batch.mesh->draw(batch.instances.data(), batch.instances.size());
    ++stats.drawCalls;
}

void SceneRenderer::shadowPass(const glm::mat4& lightViewProjection, int size, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the sun, so that a lit surface does not shadow itself
    // through rounding.
    glPolygonOffset(2.0F, 4.0F);
    shadow_.use();
    uniform(shadow_, "uLightViewProjection", lightViewProjection);
    for (const Batch& b : casters_) drawBatch(b, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    checkGl("shadow");
}

void SceneRenderer::particlePass(const SceneView& view, const ViewCamera& camera, RenderStats& stats) {
    if (view.particles.empty()) return;
    const Frustum sight(camera.viewProjection);
    std::vector<std::pair<float, const DrawParticle*>> order;
    for (const DrawParticle& p : view.particles) {
        if (sight.sees(p.position, p.size)) order.emplace_back(glm::length(p.position - eye_), &p);
    }
    // Farthest first, since each puff blends over what lies behind it and writes no depth.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    puffs_.clear();
    for (const auto& [depth, p] : order) {
        // Not a full placement matrix: it carries only the size and the centre. The quad's
        // directions come from the camera's right and up axes, which are the first two columns of
        // the inverse view.
        glm::mat4 placed(0.0F);
        placed[0].x = p->size;
        placed[3] = glm::vec4(p->position, 1.0F);
        puffs_.push_back({placed, p->color, {p->glow ? 1.0F : 0.0F, 0.0F, 0.0F, 0.0F}});
    }
    if (puffs_.empty()) return;
    particle_.use();
    const glm::mat4 toWorld = glm::inverse(camera.view);
    uniform(particle_, "uViewProjection", camera.viewProjection);
    uniform(particle_, "uCameraRight", Vec3(toWorld[0]));
    uniform(particle_, "uCameraUp", Vec3(toWorld[1]));
    // The source colour is added unscaled, so the shader has to deliver it already multiplied by
    // its alpha. Blending itself is still on from the see-through pass.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    stats.triangles += quad_->draw(puffs_.data(), puffs_.size());
    ++stats.drawCalls;
    checkGl("particles");
}

void SceneRenderer::draw(const SceneView& view, const RenderQuality& quality, int width, int height, bool skyUnder,
                         RenderStats& stats, PassClock& clock) {
    // The shadow map's setup and pass bind their own framebuffer and viewport, so the caller's
    // framebuffer is noted here and bound again afterwards.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    const ViewCamera camera(view, static_cast<float>(width) / static_cast<float>(std::max(height, 1)),
                            quality.drawDistance);
    eye_ = camera.position;
    // With a perspective projection this is how many pixels a length of 1 covers at distance 1:
    // for a 90 degree view 1080 pixels high, 540, so a radius of 1 at distance 100 spans 5.4
    // pixels.
    pixelsPerRadius_ = camera.projection[1][1] * 0.5F * static_cast<float>(height);
    const bool shadows = quality.shadowSize > 0 && ensureShadowMap(quality.shadowSize);
    const ShadowWindow window = ShadowWindow::follow(camera, sunDirection(), quality.shadowSize);
    // Without shadows the identity merely fills the uniform; collect then gets no sun frustum and
    // lists no casters.
    const glm::mat4 light = shadows ? window.lightViewProjection : glm::mat4(1.0F);
    const Frustum shadowSight(light);
    collect(view, Frustum(camera.viewProjection), shadows ? &shadowSight : nullptr, stats);
    clock.lap(RenderPass::Prepare, stats);
    if (shadows) shadowPass(light, quality.shadowSize, stats);
    clock.lap(RenderPass::Shadow, stats);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so depth writing has to be on before the clear.
    glDepthMask(GL_TRUE);
    // Clear to nothing: the colour holds what is drawn with its coverage in
    // alpha, for the sky to go under it once the samples are resolved.
    glClearColor(0.0F, 0.0F, 0.0F, 0.0F);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Color bg = view.background;
    const Vec3 zenith = linear(bg);
    // Mixes 35% white into the background before converting, so the horizon is paler than the
    // zenith: 0.2 becomes 0.48 and 1 stays 1.
    const Vec3 horizon = linear(Vec3(bg.r, bg.g, bg.b) * 0.65F + Vec3(0.35F));
    const Vec3 sun = sunDirection();
    // Maps clip space from -1..1 to the 0..1 of texture and depth; the scale applies first, then
    // the shift.
    const glm::mat4 toTexture = glm::translate(glm::mat4(1.0F), Vec3(0.5F)) * glm::scale(glm::mat4(1.0F), Vec3(0.5F));
    const float shadowTexel = 1.0F / static_cast<float>(std::max(quality.shadowSize, 1));
    for (const ShaderProgram* p : {&sky_, &plain_, &textured_}) {
        p->use();
        uniform(*p, "uSunDirection", sun);
        uniform(*p, "uSunColor", kSunColor);
        uniform(*p, "uSkyZenith", zenith);
        uniform(*p, "uSkyHorizon", horizon);
        if (p == &sky_) continue;
        uniform(*p, "uViewProjection", camera.viewProjection);
        uniform(*p, "uShadowMatrix", toTexture * light);
        uniform(*p, "uCameraPosition", camera.position);
        uniform(*p, "uSkyAmbient", (zenith + horizon) * 0.5F * 0.8F + Vec3(0.04F));
        uniform(*p, "uGroundAmbient", kGroundAmbient);
        // At a draw distance of 900 the fog range is 180 to 900, ending at the distance the camera
        // was given.
        uniform(*p, "uFogStart", quality.drawDistance * 0.2F);
        uniform(*p, "uFogEnd", quality.drawDistance);
        uniform(*p, "uShadows", shadows ? 1 : 0);
        uniform(*p, "uShadowTexel", shadowTexel);
        uniform(*p, "uShadowTaps", std::max(quality.shadowTaps, 1));
        // Grows with the ground one texel covers: at the same reach, half the map size doubles the
        // offset.
        uniform(*p, "uShadowNormalOffset", 3.0F * window.reach * shadowTexel);
        uniform(*p, "uShadowMap", 0);
        uniform(*p, "uTexture", 1);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture_ : 0);

    // Opaque, the plain surfaces together, covering what they draw whole.
    for (const ShaderProgram* p : {&plain_, &textured_}) {
        p->use();
        uniform(*p, "uOpaque", 1.0F);
    }
    std::stable_partition(opaque_.begin(), opaque_.end(), [](const Batch& b) { return b.surface.texture == 0; });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    for (const Batch& b : opaque_) {
        bindSurface(b.surface);
        drawBatch(b, stats);
    }
    // The last batch may have been a decal, whose offset would otherwise carry over into the sky.
    glDisable(GL_POLYGON_OFFSET_FILL);
    checkGl("opaque");
    clock.lap(RenderPass::Opaque, stats);

    sky_.use();
    // Set even when the sky is drawn later, because drawSky sets no uniforms of its own.
    uniform(sky_, "uInverseViewProjection", glm::inverse(camera.viewProjection));
    // Has to come before the see-through parts: they blend over the sky and write no depth that
    // would keep it off them.
    if (!skyUnder) {
        drawSky(false, stats);
        clock.lap(RenderPass::Sky, stats);
    }

    // See-through parts far to near over what is drawn; runs of one mesh go together.
    for (const ShaderProgram* p : {&plain_, &textured_}) {
        p->use();
        uniform(*p, "uOpaque", 0.0F);
    }
    // Opaque things still hide see-through parts, but those must not hide one another.
    glDepthMask(GL_FALSE);
    std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                     [](const SeeThrough& a, const SeeThrough& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    // Alpha gathers coverage instead of being scaled by itself: a half-clear pane over an empty
    // pixel leaves 0.5, and a sky drawn under it later fills the other half.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Batch run;
    // Runs one step past the end to draw the last run. Only neighbours are joined, to keep the
    // order: meshes A A B A make three draws, not two.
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
    glDisable(GL_POLYGON_OFFSET_FILL);
    checkGl("see-through");
    clock.lap(RenderPass::SeeThrough, stats);
    particlePass(view, camera, stats);
    clock.lap(RenderPass::Particles, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    models_.endFrame();
}

// Needs the uniforms draw left in sky_ for this view. Over the finished opaque parts the depth
// test must accept equality, because the cleared depth is 1, the same as the far plane's, and
// GL_LESS would reject the sky everywhere. Blending and the depth function are put back at the
// end, but the depth mask is left to draw.
void SceneRenderer::drawSky(bool under, RenderStats& stats) {
    if (under) {
        // By how much of each pixel the view leaves uncovered: the same as
        // drawing the sky first.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        // Where the view's alpha is 0.25 the sky is added at 0.75; where it is 1 nothing is added.
        glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    } else {
        // Only where nothing stands: the triangle lies on the far plane.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
    }
    sky_.use();
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
    ++stats.drawCalls;
    checkGl("sky");
}

}  // namespace wh
