// The GPU renderer's features, each checked where it shows: models with
// their materials, see-through parts in order, the sun's shadow, distance
// fog, what the quality levels change, pictures on images, legible text at
// two screen sizes, and shaders whose errors name the file and the line.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fstream>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/InterfaceList.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SceneView.h"
#include "engine/render/ViewCamera.h"
#include "engine/render/gpu/ShaderProgram.h"
#include "engine/window/WindowRig.h"
#include "platform/particles.h"

namespace wh::test {
namespace {

// A hand-made frame of the renderer's own input.
struct ViewFrame {
    int width = 0;
    int height = 0;
    SceneView scene;
    InterfaceList ui;
};

// Draws a hand-made frame (the way a model component will fill it).
class ListRig {
public:
    ListRig() {
        // The context comes first because creating the renderer's GL objects needs one. The checks
        // are EXPECTs since gtest's ASSERT macros return from the function, which a constructor
        // does not allow.
        std::string error;
        EXPECT_NE(EglContext::shared(error), nullptr) << error;
        renderer_ = Renderer::create(WH_SOURCE_CONTENT_DIR, error);
        EXPECT_NE(renderer_, nullptr) << error;
    }
    // Renders off screen and copies the whole result into picture_, which pixel() reads
    // afterwards. The next draw replaces it, so a test that compares two frames must save its
    // colours from the first before drawing the second.
    void draw(const ViewFrame& list) {
        std::string error;
        EglContext::shared(error);
        ASSERT_TRUE(target_.resize(list.width, list.height));
        renderer_->draw(list.scene, list.ui, target_.framebuffer(), list.width, list.height);
        picture_ = Picture{list.width, list.height, target_.readPixels()};
    }
    // Reads row by row with four bytes a pixel: at a width of 320, (160, 90) starts at byte (90 *
    // 320 + 160) * 4 = 115840. There is no range check, so x and y must lie inside the frame last
    // drawn. Alpha is not read back but set to 1.
    Color pixel(int x, int y) const {
        const std::uint8_t* p = &picture_.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_.width) +
                                                static_cast<std::size_t>(x)) *
                                               4];
        return Color{p[0] / 255.0F, p[1] / 255.0F, p[2] / 255.0F, 1.0F};
    }
    const RenderStats& stats() const { return renderer_->stats(); }
    const Picture& picture() const { return picture_; }

private:
    std::unique_ptr<Renderer> renderer_;
    RenderTarget target_;
    Picture picture_;
};

// A camera at the origin looking along +z on a black sky.
ViewFrame viewList(int width = 320, int height = 180) {
    ViewFrame list;
    list.width = width;
    list.height = height;
    list.scene.hasCamera = true;
    list.scene.background = Color{0.0F, 0.0F, 0.0F, 1.0F};
    return list;
}

// The size applies first and the move second, so the position is not scaled along with the box.
// For a unit box, a centre of (0, 0.8, 2) and a size of (2, 1, 4) give y from 0.3 to 1.3 and z
// from 0 to 4.
glm::mat4 placed(Vec3 at, Vec3 size = Vec3(1.0F)) { return glm::scale(glm::translate(glm::mat4(1.0F), at), size); }

// A model of three squares facing the camera (-z), side by side: the body
// (paint), a brake light and a textured panel, each its own material.
ModelData threePanels() {
    ModelData m;
    m.file = "test/panels.gltf";
    MeshTexture green{2, 2, std::vector<std::uint8_t>(16, 0)};
    // The buffer starts as zeros; this sets the second and fourth byte of each of the four pixels,
    // that is green and alpha, at 1 and 3, then 5 and 7, and so on.
    for (std::size_t i = 0; i < 4; ++i) green.rgba[i * 4 + 1] = green.rgba[i * 4 + 3] = 255;
    m.textures.push_back(green);
    const Color none{0.0F, 0.0F, 0.0F, 1.0F};
    // The number after the colour is the texture's index: -1 for none, and 0 in the Panel material
    // for the green texture pushed above. Primitive i uses material i, so this order also fixes
    // which square is which.
    m.materials.push_back({"Paint", {0.8F, 0.1F, 0.1F, 1.0F}, -1, 0.8F, 0.0F, none, false, MaterialRole::Paint});
    m.materials.push_back({"Brake", {0.1F, 0.02F, 0.02F, 1.0F}, -1, 0.8F, 0.0F, none, false, MaterialRole::Brake});
    m.materials.push_back({"Panel", {1.0F, 1.0F, 1.0F, 1.0F}, 0, 0.8F, 0.0F, none, false, MaterialRole::None});
    for (int i = 0; i < 3; ++i) {
        MeshPrimitive p;
        p.material = i;
        // Centres at -1.2, 0 and 1.2 with squares one metre wide leave a gap of 0.2 between
        // neighbours.
        const float x = static_cast<float>(i - 1) * 1.2F;
        for (const Vec2 c : {Vec2{-0.5F, -0.5F}, Vec2{0.5F, -0.5F}, Vec2{0.5F, 0.5F}, Vec2{-0.5F, 0.5F}}) {
            // Texture v runs against y: the upper edge at y = 0.5 gets v = 0 and the lower edge
            // gets v = 1.
            p.vertices.push_back({{x + c.x, c.y, 0.0F}, {0.0F, 0.0F, -1.0F}, {c.x + 0.5F, 0.5F - c.y}});
        }
        p.indices = {0, 1, 2, 0, 2, 3};
        m.primitives.push_back(p);
    }
    // Set by hand, as no loader works them out here. The outer squares end at 1.2 + 0.5 = 1.7, so
    // 1.8 encloses them; bounds that were too small could get a visible model culled.
    m.boundsMin = {-1.8F, -0.5F, 0.0F};
    m.boundsMax = {1.8F, 0.5F, 0.0F};
    return m;
}

TEST(RendererTest, ModelsDrawWithPaintBrakeGlowAndTextures) {
    const ModelData panels = threePanels();
    ListRig rig;
    ViewFrame list = viewList();
    DrawModel car;
    car.model = &panels;
    car.world = glm::translate(glm::mat4(1.0F), Vec3(0.0F, 0.0F, 4.0F));
    list.scene.models.push_back(car);
    rig.draw(list);
    // The panels stand at x = -1.2, 0, 1.2 metres: left, middle and right of the screen.
    const int left = 160 - 47;
    // The 47 pixels are 1.2 m to the side seen from 4 m away in this 180-pixel-high picture. A
    // change to the size, the distance or the field of view moves these points.
    const int right = 160 + 47;
    Color body = rig.pixel(left, 90);
    EXPECT_GT(body.r, 0.4F) << "the paint material's own colour: " << describe(body);
    EXPECT_LT(body.b, 0.2F);
    const Color panel = rig.pixel(right, 90);
    EXPECT_GT(panel.g, 0.4F) << "the texture's green: " << describe(panel);
    EXPECT_LT(panel.r, 0.2F);
    // Saved now, because the second draw overwrites the picture that pixel() reads.
    const Color brakeOff = rig.pixel(160, 90);

    list.scene.models[0].hasPaint = true;
    list.scene.models[0].paint = Color{0.1F, 0.2F, 0.9F, 1.0F};
    list.scene.models[0].brake = 1.0F;
    // A second copy far to the right, off the screen: it is culled, not drawn.
    DrawModel other = list.scene.models[0];
    // At 80 m to the side and only 4 m ahead it is far outside the view, so two models are listed
    // and the count of drawn ones must still be 1.
    other.world = glm::translate(glm::mat4(1.0F), Vec3(80.0F, 0.0F, 4.0F));
    list.scene.models.push_back(other);
    rig.draw(list);
    body = rig.pixel(left, 90);
    EXPECT_GT(body.b, 0.4F) << "the garage's paint on the paint material: " << describe(body);
    EXPECT_LT(body.r, 0.2F);
    const Color brakeOn = rig.pixel(160, 90);
    EXPECT_GT(brakeOn.r, brakeOff.r + 0.3F) << describe(brakeOff) << " -> " << describe(brakeOn);
    EXPECT_EQ(rig.stats().modelsDrawn, 1);
}

TEST(RendererTest, SeeThroughPartsBlendFarToNearWhateverTheOrder) {
    ListRig rig;
    ViewFrame list = viewList();
    // Leaving light aside, blending far to near gives red 0.6 * 0.4 = 0.24 under blue 0.6. Drawn
    // in the wrong order the two figures would swap, and the blue test below would fail.
    const DrawShape nearBlue{ShapeForm::Box, placed({0, 0, 4}, {2, 2, 0.1F}), {0.0F, 0.0F, 1.0F, 0.6F}};
    const DrawShape farRed{ShapeForm::Box, placed({0, 0, 6}, {4, 4, 0.1F}), {1.0F, 0.0F, 0.0F, 0.6F}};
    for (const bool nearFirst : {true, false}) {
        list.scene.shapes =
            nearFirst ? std::vector<DrawShape>{nearBlue, farRed} : std::vector<DrawShape>{farRed, nearBlue};
        rig.draw(list);
        const Color c = rig.pixel(160, 90);
        EXPECT_GT(c.b, c.r + 0.1F) << "the near part on top, listed " << (nearFirst ? "first" : "last") << ": "
                                   << describe(c);
        EXPECT_GT(c.r, 0.1F) << "the far part shows through";
    }
}

TEST(RendererTest, AGhostModelTakesItsSeeThroughColourOnEveryMaterial) {
    const ModelData panels = threePanels();
    ListRig rig;
    ViewFrame list = viewList();
    // An opaque red wall four metres behind the squares, wide enough to stand behind all three, so
    // that red in the result can come through the ghost.
    list.scene.shapes.push_back({ShapeForm::Box, placed({0, 0, 8}, {20, 20, 0.1F}), {1.0F, 0.0F, 0.0F, 1.0F}});
    DrawModel ghost;
    ghost.model = &panels;
    ghost.world = glm::translate(glm::mat4(1.0F), Vec3(0.0F, 0.0F, 4.0F));
    // At an alpha of 0.5 the ghost and the wall each give about half: before lighting, red is 0.5
    // * 1 + 0.5 * 0 and blue 0.5 * 1 + 0.5 * 0. The limits of 0.3 below leave room for the
    // shading.
    ghost.ghost = Color{0.0F, 0.2F, 1.0F, 0.5F};
    list.scene.models.push_back(ghost);
    rig.draw(list);
    // Paint, brake light and textured panel alike: the ghost's blue over the red behind.
    for (const int x : {160 - 47, 160, 160 + 47}) {
        const Color c = rig.pixel(x, 90);
        EXPECT_GT(c.b, 0.3F) << x << ": " << describe(c);
        EXPECT_GT(c.r, 0.3F) << x << ", the wall behind shows through: " << describe(c);
    }
}

// A box standing over a wide ground (x -1..1, z 0..4, 0.3 to 1.3 high), seen
// from behind and above on the side its shadow falls.
ViewFrame carOnGround(int quality) {
    ViewFrame list = viewList(320, 180);
    list.scene.qualityLevel = quality;
    list.scene.background = Color{0.55F, 0.75F, 0.95F, 1.0F};
    list.scene.cameraPosition = {-6.0F, 6.0F, 12.0F};
    // The view line passes through (-6 + 6, 6 - 6, 12 - 9) = (0, 0, 3), a ground point beneath the
    // box. The left-handed form is used because this camera looks along +z when it is not turned.
    list.scene.cameraRotation = glm::quatLookAtLH(glm::normalize(Vec3(6.0F, -6.0F, -9.0F)), Vec3(0, 1, 0));
    // The ground is one metre thick with its centre at -0.5, so its top is at y = 0, where the
    // shadow tests take their points. It must stay first and the car second: other tests reach the
    // car as shapes[1] or remove it with pop_back.
    list.scene.shapes.push_back({ShapeForm::Box, placed({0, -0.5F, 0}, {400, 1, 400}), {0.6F, 0.6F, 0.6F, 1}});
    list.scene.shapes.push_back({ShapeForm::Box, placed({0, 0.8F, 2}, {2, 1, 4}), {0.9F, 0.3F, 0.1F, 1}});
    return list;
}

TEST(RendererTest, TheSunCastsAShadowUnderTheCarWhenTheQualityLevelHasShadows) {
    ListRig rig;
    for (const int quality : {0, 4}) {
        const ViewFrame list = carOnGround(quality);
        rig.draw(list);
        // Built from the same scene, shape of picture and draw distance as the drawn frame, so
        // that project() finds the pixel where a point in the world ended up.
        const ViewCamera camera(list.scene, 320.0F / 180.0F, RenderQuality::ofLevel(quality).drawDistance);
        // The sun is high, behind and to the right: the shadow reaches past the back edge.
        const Vec3 under{-0.3F, 0.0F, 4.35F};
        // The first point is 0.35 m past the car's back edge at z = 4; the second is 5 m to the
        // side on the same ground, clear of the shadow, and serves as the measure of full light.
        Vec2 shade, beside;
        ASSERT_TRUE(camera.project(under, 320, 180, shade));
        ASSERT_TRUE(camera.project(under + Vec3(5.0F, 0.0F, 0.0F), 320, 180, beside));
        const Color dark = rig.pixel(static_cast<int>(shade.x), static_cast<int>(shade.y));
        const Color lit = rig.pixel(static_cast<int>(beside.x), static_cast<int>(beside.y));
        if (quality == 0) {
            EXPECT_TRUE(near(dark, lit, 0.04F)) << "the lowest level draws no shadows: " << describe(dark);
        } else {
            // Comparing with lit ground in the same picture, and not with a fixed colour, keeps
            // the test independent of how bright the sun and sky are set.
            EXPECT_LT(dark.r + dark.g + dark.b, 0.8F * (lit.r + lit.g + lit.b))
                << describe(dark) << " " << describe(lit);
        }
    }
}

// A model with a far copy: a red square near, a blue one far away, facing
// the camera as a wall of 60 m.
ModelData wallWithFarCopy() {
    ModelData m;
    m.file = "test/wall.gltf";
    const Color none{0.0F, 0.0F, 0.0F, 1.0F};
    m.materials.push_back({"Near", {0.9F, 0.1F, 0.1F, 1.0F}, -1, 0.8F, 0.0F, none, false, MaterialRole::None});
    m.materials.push_back({"Far", {0.1F, 0.1F, 0.9F, 1.0F}, -1, 0.8F, 0.0F, none, false, MaterialRole::None});
    for (int i = 0; i < 2; ++i) {
        MeshPrimitive p;
        p.material = i;
        // Both squares lie in the same place and differ only in this mark and their colour, so the
        // colour at the centre tells which copy was drawn.
        p.far = i == 1;
        for (const Vec2 c : {Vec2{-30.0F, -30.0F}, Vec2{30.0F, -30.0F}, Vec2{30.0F, 30.0F}, Vec2{-30.0F, 30.0F}}) {
            p.vertices.push_back({{c.x, c.y, 0.0F}, {0.0F, 0.0F, -1.0F}, {0.0F, 0.0F}});
        }
        p.indices = {0, 1, 2, 0, 2, 3};
        m.primitives.push_back(p);
    }
    m.boundsMin = {-30.0F, -30.0F, 0.0F};
    m.boundsMax = {30.0F, 30.0F, 0.0F};
    return m;
}

TEST(RendererTest, AModelFarAwayDrawsItsFarCopyInstead) {
    const ModelData wall = wallWithFarCopy();
    ListRig rig;
    // From High's reach of 900 m, far copies take over at 225 m.
    for (const auto& [distance, far] : {std::pair{100.0F, false}, std::pair{400.0F, true}}) {
        ViewFrame list = viewList();
        list.scene.qualityLevel = 4;
        DrawModel placedWall;
        placedWall.model = &wall;
        placedWall.world = glm::translate(glm::mat4(1.0F), Vec3(0.0F, 0.0F, distance));
        list.scene.models.push_back(placedWall);
        rig.draw(list);
        const Color c = rig.pixel(160, 90);
        // One comparison covers both distances: red must win at 100 m, blue at 400 m.
        EXPECT_EQ(c.b > c.r, far) << distance << " m: " << describe(c);
    }
}

// What stands still keeps its shadow from a kept map; what moves takes its
// shadow along, and what is switched off leaves none behind.
TEST(RendererTest, AShadowFollowsWhatMovesAndGoesWithWhatIsSwitchedOff) {
    ListRig rig;
    ViewFrame list = carOnGround(4);
    // The house, third in the list, stands on the ground from x = -6 to -4 and z = -3 to -1 and
    // does not move during the test.
    list.scene.shapes.push_back({ShapeForm::Box, placed({-5.0F, 1.5F, -2.0F}, {2, 3, 2}), {0.5F, 0.5F, 0.7F, 1}});
    const ViewCamera camera(list.scene, 320.0F / 180.0F, RenderQuality::ofLevel(4).drawDistance);
    // Compares a ground point with one 3 m further along z and calls it dark when its sum of
    // channels is under 80 percent of the other's. It reads the last drawn picture, so it must be
    // called after each draw it is meant to judge.
    auto darkAt = [&](Vec3 ground) {
        Vec2 at, beside;
        EXPECT_TRUE(camera.project(ground, 320, 180, at));
        EXPECT_TRUE(camera.project(ground + Vec3(0.0F, 0.0F, 3.0F), 320, 180, beside));
        const Color a = rig.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        const Color b = rig.pixel(static_cast<int>(beside.x), static_cast<int>(beside.y));
        return a.r + a.g + a.b < 0.8F * (b.r + b.g + b.b);
    };
    const Vec3 underCar{-0.3F, 0.0F, 4.35F};
    // Just outside the house's corner at (-6, -3 + 2): 0.15 m past it in x and 0.3 m past it in z,
    // on the side the shadow falls.
    const Vec3 underHouse{-6.15F, 0.0F, -0.7F};
    // More than one frame, so that the car and house have stood still long enough for their
    // shadows to come from the kept map before the car sets off.
    for (int i = 0; i < 3; ++i) rig.draw(list);
    EXPECT_TRUE(darkAt(underCar));
    EXPECT_TRUE(darkAt(underHouse));
    // Eight steps of half a metre, with a frame drawn after each. The car ends at x = 4, so its
    // shadow is looked for 4 m from where it was.
    for (float x = 0.5F; x <= 4.0F; x += 0.5F) {
        list.scene.shapes[1].model = placed({x, 0.8F, 2}, {2, 1, 4});
        rig.draw(list);
    }
    EXPECT_FALSE(darkAt(underCar)) << "the car drove on";
    EXPECT_TRUE(darkAt(underCar + Vec3(4.0F, 0.0F, 0.0F))) << "its shadow came along";
    EXPECT_TRUE(darkAt(underHouse));
    {
        // Only where the car was is the kept map copied again: not a texel of its old shadows may stay.
        ListRig fresh;
        // The new rig has its own renderer with no earlier frames behind it. Comparing all the
        // pixels catches remains of old shadows at places that the single points above do not look
        // at.
        fresh.draw(list);
        EXPECT_EQ(rig.picture().rgba, fresh.picture().rgba) << "as drawn afresh";
    }
    // Removes the car and moves the house up to second place, where it is also the last, so the
    // pop_back further down takes away the house.
    list.scene.shapes.erase(list.scene.shapes.begin() + 1);
    rig.draw(list);
    EXPECT_FALSE(darkAt(underCar + Vec3(4.0F, 0.0F, 0.0F))) << "the car was switched off";
    EXPECT_TRUE(darkAt(underHouse));
    list.scene.shapes.pop_back();
    rig.draw(list);
    EXPECT_FALSE(darkAt(underHouse)) << "the house was switched off";
}

// A lamp hanging out of view over the ground in view: a plain panel drops
// its shadow there, a glowing one is a light and drops none.
TEST(RendererTest, AGlowingPartCastsNoShadowWhereAPlainOneDoes) {
    ListRig rig;
    // A flat square of three metres facing down, built without a loader, so its bounds are filled
    // in by hand as well. Its materials are set for each case in the loop.
    ModelData lamp;
    lamp.file = "test/lamp.gltf";
    MeshPrimitive p;
    p.material = 0;
    for (const Vec2 c : {Vec2{-1.5F, -1.5F}, Vec2{1.5F, -1.5F}, Vec2{1.5F, 1.5F}, Vec2{-1.5F, 1.5F}}) {
        p.vertices.push_back({{c.x, 0.0F, c.y}, {0.0F, -1.0F, 0.0F}, {0.0F, 0.0F}});
    }
    p.indices = {0, 1, 2, 0, 2, 3};
    lamp.primitives.push_back(p);
    lamp.boundsMin = {-1.5F, 0.0F, -1.5F};
    lamp.boundsMax = {1.5F, 0.0F, 1.5F};
    const Vec3 ground{0.0F, 0.0F, 2.0F};
    const Vec3 sun = SceneRenderer::sunDirection();
    // Goes from the ground point towards the sun until the height is 12: the y part is sun.y * 12
    // / sun.y. The lamp then lies on the ray that lights this point, so its shadow is centred
    // there wherever the sun stands above the horizon.
    const Vec3 hung = ground + sun * (12.0F / sun.y);
    struct Case {
        Color glow;
        bool shadow;
    };
    for (const Case& c : {Case{{0.0F, 0.0F, 0.0F, 1.0F}, true}, Case{{1.0F, 0.95F, 0.8F, 1.0F}, false}}) {
        SCOPED_TRACE(c.shadow ? "plain" : "glowing");
        // The two cases are alike but for the glow colour, black or bright, so a difference in the
        // shadow can come from nothing else.
        lamp.materials = {{"Lamp", {0.9F, 0.9F, 0.9F, 1.0F}, -1, 0.8F, 0.0F, c.glow, false, MaterialRole::None}};
        ViewFrame list = carOnGround(4);
        list.scene.shapes.pop_back();  // no car: only the lamp can shade the ground
        DrawModel d;
        d.model = &lamp;
        d.world = glm::translate(glm::mat4(1.0F), hung);
        list.scene.models.push_back(d);
        rig.draw(list);
        const ViewCamera camera(list.scene, 320.0F / 180.0F, RenderQuality::ofLevel(4).drawDistance);
        Vec2 under, beside, lampAt;
        ASSERT_TRUE(camera.project(ground, 320, 180, under));
        ASSERT_TRUE(camera.project(ground + Vec3(5.0F, 0.0F, 0.0F), 320, 180, beside));
        // Were the lamp in the picture, it could cover the tested point itself and be taken for a
        // shadow. The && order matters: lampAt is read only if project() succeeded.
        ASSERT_FALSE(camera.project(hung, 320, 180, lampAt) && lampAt.x >= 0 && lampAt.x < 320 && lampAt.y >= 0 &&
                     lampAt.y < 180)
            << "the lamp hangs out of view";
        const Color shade = rig.pixel(static_cast<int>(under.x), static_cast<int>(under.y));
        const Color lit = rig.pixel(static_cast<int>(beside.x), static_cast<int>(beside.y));
        if (c.shadow) {
            EXPECT_LT(shade.r + shade.g + shade.b, 0.8F * (lit.r + lit.g + lit.b)) << describe(shade);
        } else {
            EXPECT_TRUE(near(shade, lit, 0.04F)) << describe(shade) << " " << describe(lit);
        }
    }
}

TEST(RendererTest, AFarBuildingIsCloserToTheFogColourThanANearOne) {
    ListRig rig;
    ViewFrame list = viewList(320, 180);
    list.scene.background = Color{0.55F, 0.75F, 0.95F, 1.0F};
    const Color stone{0.45F, 0.3F, 0.25F, 1.0F};
    // Points are taken on the front faces: this box reaches from z = 26 to 34 and the far one from
    // 540 to 660, hence the 26 and 540 in the projections below.
    list.scene.shapes.push_back({ShapeForm::Box, placed({-6, 0, 30}, {8, 8, 8}), stone});
    list.scene.shapes.push_back({ShapeForm::Box, placed({300, 0, 600}, {120, 120, 120}), stone});
    rig.draw(list);
    const ViewCamera camera(list.scene, 320.0F / 180.0F, RenderQuality::ofLevel(4).drawDistance);
    Vec2 nearAt, farAt;
    ASSERT_TRUE(camera.project({-6, 0, 26}, 320, 180, nearAt));
    ASSERT_TRUE(camera.project({300, 0, 540}, 320, 180, farAt));
    // The sky is sampled from the same picture in the far building's column, near the edge and
    // clear of the building, so the measure is the sky as drawn and not the background colour as
    // set.
    const Color sky = rig.pixel(static_cast<int>(farAt.x), 2);
    // The sum of the differences in the three channels; 0 means the colour cannot be told from the
    // sky.
    auto distance = [&](const Color& c) {
        return std::fabs(c.r - sky.r) + std::fabs(c.g - sky.g) + std::fabs(c.b - sky.b);
    };
    const Color nearC = rig.pixel(static_cast<int>(nearAt.x), static_cast<int>(nearAt.y));
    const Color farC = rig.pixel(static_cast<int>(farAt.x), static_cast<int>(farAt.y));
    // Both buildings have the same stone and show the same kind of face, so the far one being at
    // most 60 percent as different from the sky is down to its distance.
    EXPECT_LT(distance(farC), 0.6F * distance(nearC))
        << describe(nearC) << " " << describe(farC) << " " << describe(sky);
}

TEST(RendererTest, QualityLevelsGoFromNothingSpareToEverything) {
    const RenderQuality lowest = RenderQuality::ofLevel(0);
    const RenderQuality highest = RenderQuality::ofLevel(5);
    EXPECT_EQ(lowest.shadowSize, 0);
    EXPECT_EQ(lowest.samples, 0);
    EXPECT_LT(lowest.resolutionScale, 1.0F);
    EXPECT_EQ(highest.samples, 4);
    EXPECT_FLOAT_EQ(highest.resolutionScale, 1.0F);
    // Each level is compared with the one below it. Draw distance must grow at every step, while
    // the other settings may stay the same between neighbours but not fall.
    for (int level = 1; level <= 5; ++level) {
        const RenderQuality a = RenderQuality::ofLevel(level - 1);
        const RenderQuality b = RenderQuality::ofLevel(level);
        EXPECT_GE(b.shadowSize, a.shadowSize) << level;
        EXPECT_GE(b.samples, a.samples) << level;
        EXPECT_GT(b.drawDistance, a.drawDistance) << level;
        EXPECT_GE(b.resolutionScale, a.resolutionScale) << level;
        EXPECT_GE(b.shadowTaps, a.shadowTaps) << level;
    }
    EXPECT_EQ(highest.shadowTaps, 4);
    EXPECT_EQ(RenderQuality::ofLevel(-3).shadowSize, lowest.shadowSize) << "out of the table: clamped";
    EXPECT_EQ(RenderQuality::ofLevel(99).shadowSize, highest.shadowSize);

    // A view past the lowest level's reach is fog there and drawn on the highest.
    ListRig rig;
    ViewFrame list = viewList(320, 180);
    list.scene.background = Color{0.55F, 0.75F, 0.95F, 1.0F};
    list.scene.shapes.push_back({ShapeForm::Box, placed({0, 0, 400}, {60, 60, 10}), {0.1F, 0.1F, 0.1F, 1}});
    list.scene.qualityLevel = 0;
    rig.draw(list);
    EXPECT_EQ(rig.stats().shapesDrawn, 0);
    list.scene.qualityLevel = 5;
    // The same box at 400 m is now within reach; only the quality level changed between the two
    // draws, so the count going from 0 to 1 is the level's doing.
    rig.draw(list);
    EXPECT_EQ(rig.stats().shapesDrawn, 1);
}

TEST(RendererTest, ImagesShowTheirPictureTintedAndAMissingOneAsAPanel) {
    WindowRig rig;
    const auto folder = rig.engine().contentDir() / "pictures";
    std::filesystem::create_directories(folder);
    // Left half red, right half green.
    Picture halves{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255)};
    // Sets the three colour bytes of each pixel; alpha keeps the 255 that the buffer was filled
    // with.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = &halves.rgba[static_cast<std::size_t>((y * 4 + x) * 4)];
            p[0] = x < 2 ? 255 : 0;
            p[1] = x < 2 ? 0 : 255;
            p[2] = 0;
        }
    }
    std::string error;
    ASSERT_TRUE(PngFile::write(halves, folder / "halves.png", error)) << error;
    // Offsets count from the middle of the screen, here (640, 360), with y upwards. Tile covers x
    // 240 to 640, so its colours meet at 440 and the points 340 and 540 fall either side. Tinted
    // names the same file with its ending, to show that both spellings work.
    rig.load(R"({ "objects": [
        { "name": "Tile", "components": [ { "type": "UiRect", "offsetMin": [-400, -100], "offsetMax": [0, 100] },
            { "type": "Image", "picture": "halves" } ] },
        { "name": "Tinted", "components": [ { "type": "UiRect", "offsetMin": [0, -100], "offsetMax": [400, 100] },
            { "type": "Image", "picture": "halves.png", "color": [1, 1, 1, 0.5] } ] },
        { "name": "Missing", "components": [ { "type": "UiRect", "offsetMin": [-100, 200], "offsetMax": [100, 300] },
            { "type": "Image", "picture": "no-such-picture", "color": [0.2, 0.4, 0.9, 1] } ] } ] })");
    rig.draw();
    EXPECT_TRUE(near(rig.pixel(340, 360), Color{1, 0, 0, 1}, 0.05F)) << describe(rig.pixel(340, 360));
    EXPECT_TRUE(near(rig.pixel(540, 360), Color{0, 1, 0, 1}, 0.05F)) << describe(rig.pixel(540, 360));
    const Color half = rig.pixel(700, 360);
    // The point 700 is in the red half of Tinted, which covers x 640 to 1040. An alpha of 0.5
    // leaves half the picture's red and half of the colour behind it.
    EXPECT_NEAR(half.r, 0.5F * 1.0F + 0.5F * kNoCamera.r, 0.05F) << "half see-through: " << describe(half);
    // The middle of Missing: offsets of 200 to 300 above the centre put it at y = 360 - 250 = 110.
    // The panel must show the image's own colour.
    EXPECT_TRUE(near(rig.pixel(640, 110), Color{0.2F, 0.4F, 0.9F, 1}, 0.03F)) << describe(rig.pixel(640, 110));
}

// The label's ink against the font's own rendering of the same text: the
// shapes of the letters must come through, not only some ink.
float likeness(const WindowRig& rig, const UiCommand& text, const std::filesystem::path& font) {
    // SDL_ttf counts its Init calls, so the Quit at the end undoes this one and leaves any other
    // user of the library running.
    TTF_Init();
    TTF_Font* f = TTF_OpenFont(font.c_str(), static_cast<int>(std::round(text.fontPixels)));
    EXPECT_NE(f, nullptr);
    if (f == nullptr) return 0.0F;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.text.c_str(), SDL_Color{255, 255, 255, 255});
    // Converted so that each pixel's layout is known: this format puts alpha in the fourth byte on
    // a little-endian machine, and in a blended text surface alpha is how much of the pixel the
    // letter covers.
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    // The reference is laid centred on the label's rectangle, so the score assumes a label that is
    // centred in both directions.
    const Vec2 mid = text.rect.centre();
    const int left = static_cast<int>(std::round(mid.x - static_cast<float>(ref->w) * 0.5F));
    const int top = static_cast<int>(std::round(mid.y - static_cast<float>(ref->h) * 0.5F));
    float best = 0.0F;
    // Tries the 25 placements within two pixels each way and keeps the best, so that rounding of
    // the position does not count against the shapes of the letters.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            // These sums give the cosine between the two pictures taken as long vectors: 1 when
            // one is a brighter or darker copy of the other. For a = {1, 0} and b = {0.5, 0} it is
            // 0.5 / sqrt(1 * 0.25) = 1, so shape counts and strength does not.
            double ab = 0.0, aa = 0.0, bb = 0.0;
            for (int y = 0; y < ref->h; ++y) {
                for (int x = 0; x < ref->w; ++x) {
                    // Rows are stepped by the surface's pitch, since SDL may pad a row beyond
                    // width * 4 bytes.
                    const double a = static_cast<const std::uint8_t*>(ref->pixels)[y * ref->pitch + x * 4 + 3] / 255.0;
                    const double b = rig.pixel(static_cast<float>(left + x + dx), static_cast<float>(top + y + dy)).r;
                    ab += a * b;
                    aa += a * a;
                    bb += b * b;
                }
            }
            // With no ink on one side the division would be by zero; such a placement is passed
            // over, and a label that drew nothing scores 0.
            if (aa > 0.0 && bb > 0.0) best = std::max(best, static_cast<float>(ab / std::sqrt(aa * bb)));
        }
    }
    SDL_FreeSurface(ref);
    TTF_CloseFont(f);
    TTF_Quit();
    return best;
}

TEST(RendererTest, ALabelIsLegibleOnALargeAndASmallScreen) {
    WindowRig rig(R"({ "objects": [ { "name": "Title", "components": [
        { "type": "UiRect", "offsetMin": [-400, -40], "offsetMax": [400, 40] },
        { "type": "Label", "text": "Park the car in the bay", "fontSize": 32, "color": [1, 1, 1, 1] } ] } ] })");
    rig.engine().engine().tree().refresh(rig.find("/Title"));
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{640, 360}}) {
        // White on black, so that the red channel is the ink.
        rig.find("/Title").find<Label>()->color = Color{1, 1, 1, 1};
        rig.draw(w, h);
        const UiCommand* text = nullptr;
        // Finds the label's command in the frame just drawn. It is looked up again after each
        // draw, because the list is that frame's and the font size in it follows the screen.
        for (const UiCommand& c : rig.shown().ui) {
            if (c.kind == UiCommand::Kind::Text) text = &c;
        }
        ASSERT_NE(text, nullptr);
        // The reference uses the pixel size of this very command, so each screen is judged against
        // the font at the size shown there, not against a scaled copy.
        const float score = likeness(rig, *text, GlyphAtlas::findFont(rig.engine().contentDir()));
        EXPECT_GT(score, 0.9F) << w << "x" << h << " at " << text->fontPixels << " pixels";
    }
}

TEST(RendererTest, ParticlesGlowOrCoverAndHideBehindSolidParts) {
    ListRig rig;
    ViewFrame list = viewList();
    // The last value chooses how a particle is drawn: true adds its light to what is behind, false
    // covers it.
    list.scene.particles.push_back({{-1.0F, 0.0F, 5.0F}, 0.8F, {1.0F, 0.6F, 0.1F, 1.0F}, true});
    list.scene.particles.push_back({{1.0F, 0.0F, 5.0F}, 0.8F, {0.5F, 0.5F, 0.5F, 1.0F}, false});
    // One more behind a solid wall.
    list.scene.shapes.push_back({ShapeForm::Box, placed({0, -1.2F, 4}, {4, 0.6F, 0.2F}), {0.1F, 0.1F, 0.4F, 1}});
    list.scene.particles.push_back({{0.0F, -1.2F, 6.0F}, 0.8F, {1.0F, 1.0F, 1.0F, 1.0F}, true});
    rig.draw(list);
    const ViewCamera camera(list.scene, 320.0F / 180.0F, RenderQuality::ofLevel(4).drawDistance);
    // Finds where a point in the world falls in the picture and returns the colour there, whatever
    // was drawn nearest.
    auto at = [&](Vec3 p) {
        Vec2 s;
        EXPECT_TRUE(camera.project(p, 320, 180, s));
        return rig.pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const Color spark = at({-1.0F, 0.0F, 5.0F});
    EXPECT_GT(spark.r, 0.8F) << describe(spark);
    EXPECT_GT(spark.r, spark.b + 0.5F);
    const Color smoke = at({1.0F, 0.0F, 5.0F});
    // The puff is opaque at its centre, so its own grey of 0.5 is expected there.
    EXPECT_NEAR(smoke.r, 0.5F, 0.08F) << "a puff covers the sky behind it: " << describe(smoke);
    const Color wall = at({0.0F, -1.2F, 4.0F});
    EXPECT_LT(wall.r, 0.3F) << "hidden behind the wall: " << describe(wall);
    EXPECT_GT(wall.b, wall.r);
}

TEST(ParticlesTest, BurstThenStreamFlyFadeAndDie) {
    WindowRig rig(R"({ "objects": [ { "name": "Spray", "position": [0, 1, 0], "components": [
        { "type": "Particles", "burst": 5, "rate": 10, "lifetime": 1.0, "speed": 4, "spread": 0,
          "gravity": 10, "size": 0.2, "endSize": 1.0, "color": [1, 1, 1, 1], "endColor": [1, 1, 1, 0] } ] } ] })");
    auto* spray = rig.find("/Spray").find<Particles>();
    ASSERT_NE(spray, nullptr);
    EXPECT_EQ(spray->particles().size(), 5U) << "the burst at once";
    // Thirty frames of 1/60 s at ten a second add 5 to the burst's 5.
    rig.engine().frames(30, 1.0F / 60.0F);  // half a second: five more at ten a second
    EXPECT_EQ(spray->particles().size(), 10U);
    // The front of the list is the oldest particle, one of the burst, and so it has lived the full
    // half second.
    const Particles::Particle& first = spray->particles().front();
    // Straight up at 3 to 5 m/s, slowed by gravity.
    EXPECT_GT(first.position.y, 1.2F);
    // After half a second the height is 1 + 0.5 v - 0.5 * 10 * 0.25. A speed of 3 gives 1.25 and a
    // speed of 5 gives 2.25, which the two limits enclose.
    EXPECT_LT(first.position.y, 2.3F);
    EXPECT_NEAR(first.position.x, 0.0F, 1e-4F);
    rig.draw(320, 180);
    ASSERT_EQ(rig.shown().scene.particles.size(), 10U);
    const DrawParticle& drawn = rig.shown().scene.particles.front();
    // Halfway through a life of one second, size is midway from 0.2 to 1.0, that is 0.6, and alpha
    // midway from 1 to 0.
    EXPECT_NEAR(drawn.size, 0.6F, 0.05F) << "half its life: half grown";
    EXPECT_NEAR(drawn.color.a, 0.5F, 0.05F);
    // Now 63 frames, or 1.05 s, have passed, so the burst is over its lifetime of 1 s. The
    // stream's first particle, born at about 0.1 s, is some 0.95 s old and still there, which
    // leaves the ten born up to 1.0 s.
    rig.engine().frames(33, 1.0F / 60.0F);
    for (const auto& p : spray->particles()) EXPECT_LT(p.age, 1.0F) << "the burst has died";
    EXPECT_EQ(spray->particles().size(), 10U) << "ten a second, a second each";
}

TEST(ShaderTest, AShaderThatDoesNotCompileNamesItsFileAndLine) {
    TestEngine t;
    std::string error;
    ASSERT_NE(EglContext::shared(error), nullptr) << error;
    // The game's own shaders go through the same check first and must give an empty list, so a
    // fault in one of them fails here with its message.
    EXPECT_EQ(ShaderProgram::checkFolder(std::filesystem::path(WH_SOURCE_CONTENT_DIR) / "shaders"),
              std::vector<std::string>{});
    const auto folder = t.saveDir() / "shaders";
    std::filesystem::create_directories(folder);
    // The undeclared name is on the fourth line of the file, which is the line the message must
    // give.
    std::ofstream(folder / "broken.frag") << "#version 300 es\nprecision mediump float;\nout vec4 c;\n"
                                          << "void main() { c = vec4(undeclared, 1.0); }\n";
    std::ofstream(folder / "part.glsl") << "float twice(float x) { return x * 2.0 }\n";
    std::ofstream(folder / "uses.vert")
        << "#version 300 es\n#include \"part.glsl\"\nvoid main() { gl_Position = vec4(0.0); }\n";
    // Fine as it stands; its variant has the fault, and the line still counts as in the file.
    std::ofstream(folder / "variant.frag") << "#version 300 es\nprecision mediump float;\nout vec4 c;\n"
                                           << "void main() {\n    c = vec4(1.0);\n#ifdef FANCY\n"
                                           << "    c = vec4(missing);\n#endif\n}\n";
    // Four files give three problems, since the included part and the shader that uses it count as
    // one. The checks below also rely on their order: broken, part, variant.
    const auto problems = ShaderProgram::checkFolder(folder);
    ASSERT_EQ(problems.size(), 3U);
    EXPECT_NE(problems[0].find((folder / "broken.frag").string() + ":4:"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find((folder / "part.glsl").string() + ":1:"), std::string::npos)
        << "an error in an included file names that file: " << problems[1];
    EXPECT_NE(problems[2].find((folder / "variant.frag").string() + ":7:"), std::string::npos) << problems[2];
    // The message must also name the define that switches the faulty line on, because without
    // FANCY the same file compiles.
    EXPECT_NE(problems[2].find("FANCY"), std::string::npos) << problems[2];
}

}  // namespace
}  // namespace wh::test
