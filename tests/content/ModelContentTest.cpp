// The committed models: every one the content names loads, none is older
// than the art script that makes it, and all of them keep to the budgets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/ModelLibrary.h"
#include "engine/runtime/ContentCheck.h"
#include "engine/scenefile/SceneBuilder.h"
#include "platform/drawing.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

// Holds the committed art to rules that compiling cannot check, working straight from the source
// tree's content and art folders. The helpers gather the input: sorted file lists, model names
// found in the JSON, the JSON header of a .glb and a hash of its art script. The tests then load
// models through a ModelLibrary of their own and inspect roles, textures, far copies and triangle
// counts. The budget test also builds the vehicle templates and scenes into object trees and adds
// up triangles by recursion, without running a frame of them.
const fs::path kContent = WH_SOURCE_CONTENT_DIR;
// The art folder is the content folder's sibling: /x/content gives /x/art. The configured path
// must not end in a slash, since parent_path() would then strip only the slash and look for art
// inside content.
const fs::path kArt = kContent.parent_path() / "art";

constexpr std::size_t kVehicleTriangles = 15000;
constexpr std::size_t kViewTriangles = 300000;
// Limits width and height separately, and the limit itself passes: 1024 by 1024 is accepted, 1025
// by 16 is not.
constexpr int kTextureSide = 1024;
// 62,914,560 bytes, spent by every regular file under the content folder, not by models alone.
constexpr std::uintmax_t kContentBytes = 60U * 1024U * 1024U;

// Searches subfolders too. The extension is compared with its dot, so ".glb" matches and "glb"
// finds nothing. Directory iteration has no fixed order, so the sort keeps the order of failures,
// and the place namedModels reports, the same on every machine. A missing folder throws.
std::vector<fs::path> filesUnder(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_regular_file() && e.path().extension() == extension) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The model file of every Model component in the content's JSON, with where it is named.
std::map<std::string, std::string> namedModels() {
    std::map<std::string, std::string> out;
    // A std::function because the lambda calls itself. It looks at every depth, so components of
    // nested children are found wherever the layout puts them; strings, numbers and other plain
    // values end the recursion.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j,
                                                                              const std::string& where) {
        if (j.is_object()) {
            // emplace keeps the first entry, so a model used in several files is reported with the
            // first one read: scenes come before templates, each in sorted order.
            if (j.value("type", "") == "Model" && j.contains("file")) out.emplace(j["file"].get<std::string>(), where);
            for (const auto& [k, v] : j.items()) walk(v, where);
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v, where);
        }
    };
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& path : filesUnder(kContent / folder, ".json")) {
            walk(nlohmann::json::parse(readFile(path)), path.filename().string());
        }
    }
    return out;
}

// The JSON chunk of a binary glTF file.
nlohmann::json glbJson(const fs::path& path) {
    const std::string bytes = readFile(path);
    // A 12-byte file header and an 8-byte chunk header come before the JSON, so anything under 20
    // bytes cannot hold one. Failure gives a null value here and a discarded one from the parse
    // below; the caller's is_object() check rejects both.
    if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) return {};
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 12, 4);
    // The sum is made in size_t, and a chunk that claims to run past the end of the file is
    // refused instead of being cut short by substr.
    if (20 + static_cast<std::size_t>(length) > bytes.size()) return {};
    return nlohmann::json::parse(bytes.substr(20, length), nullptr, false);
}

// The art scripts' own fingerprint: FNV-1a 64 over art/common.py, then the family script.
std::string fingerprint(const std::string& script) {
    // One running hash covers both files, so an edit to common.py changes the fingerprint of every
    // family script and makes all their models stale. The order of the two files matters as well.
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (const fs::path& file : {kArt / "common.py", kArt / script}) {
        for (const char ch : readFile(file)) {
            // Where char is signed, a byte of 0x80 or more would be sign-extended and flip the
            // upper bits of the hash; the cast keeps it within 0 to 255.
            h ^= static_cast<unsigned char>(ch);
            h *= 0x100000001B3ULL;
        }
    }
    // Sixteen hex digits and the terminator. Leading zeros are kept, as the result is compared as
    // text.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

TEST(ModelContentTest, EveryModelTheContentNamesLoads) {
    const auto named = namedModels();
    ASSERT_FALSE(named.empty());
    ModelLibrary library(kContent / "models");
    for (const auto& [file, where] : named) {
        std::string error;
        const ModelData* model = library.load(file, error);
        ASSERT_NE(model, nullptr) << where << ": " << error;
        EXPECT_GT(model->triangleCount(), 0U) << file;
    }
    TestEngine t(withRealContent());
    const std::vector<std::string> errors = checkContent(t.engine());
    // The message is evaluated only when the check fails, so front() is reached only with at least
    // one error in the list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(ModelContentTest, EveryModelIsAsNewAsTheScriptThatMakesIt) {
    const auto models = filesUnder(kContent / "models", ".glb");
    ASSERT_FALSE(models.empty());
    std::map<std::string, std::string> current;  // script -> fingerprint
    for (const auto& path : models) {
        const nlohmann::json j = glbJson(path);
        ASSERT_TRUE(j.is_object()) << path;
        const nlohmann::json extras =
            j.value("scenes", nlohmann::json::array()).at(0).value("extras", nlohmann::json{});
        const std::string script = extras.value("script", "");
        // rfind from position 0 can match only at the start, which makes this a prefix test; the
        // substr(4) below then drops exactly "art/".
        ASSERT_EQ(script.rfind("art/", 0), 0U) << path << " does not say which art script made it";
        const std::string name = script.substr(4);
        ASSERT_TRUE(fs::exists(kArt / name)) << path << " names " << script;
        // Many models can share a script, so each script is hashed once per run.
        if (!current.count(name)) current[name] = fingerprint(name);
        EXPECT_EQ(extras.value("fingerprint", ""), current[name])
            << path << " is older than " << script << ": run scripts/build-art.sh and commit content/models";
    }
}

// The roles come from the art scripts, not from names: a car body that lost
// one would drive unpainted or without brake lights.
TEST(ModelContentTest, EveryCarBodyHasItsPaintGlassAndBrakeLights) {
    ModelLibrary library(kContent / "models");
    const auto bodies = filesUnder(kContent / "models" / "cars", ".glb");
    std::size_t checked = 0;
    for (const auto& path : bodies) {
        if (path.filename() != "body.glb") continue;
        // The library is given names relative to the models folder, with forward slashes on every
        // platform.
        const std::string file = fs::relative(path, kContent / "models").generic_string();
        std::string error;
        const ModelData* model = library.load(file, error);
        ASSERT_NE(model, nullptr) << error;
        std::set<MaterialRole> roles;
        for (const MeshMaterial& m : model->materials) roles.insert(m.role);
        for (const MaterialRole role : {MaterialRole::Paint, MaterialRole::Glass, MaterialRole::Brake}) {
            EXPECT_TRUE(roles.count(role)) << file << " has no material of role " << static_cast<int>(role);
        }
        ++checked;
    }
    // Without this the test would pass having looked at nothing, for instance after body.glb was
    // renamed.
    EXPECT_GT(checked, 0U);
}

// Surfaces drawn from one texture each: a road tile is its surfaces and its
// paint, a building one textured primitive, so that the textures add no draw
// calls.
TEST(ModelContentTest, TexturedSurfacesKeepTheirDrawsFew) {
    struct Case {
        const char* file;
        // Counts near primitives only. Each of them must also have a texture, including both of
        // the shop's.
        std::size_t primitives;
    };
    const Case cases[] = {
        {"town/roads_1_1.glb", 2},          {"town/roads_2_2.glb", 2},         {"town/forecourts.glb", 1},
        {"town/ground_grass.glb", 1},       {"buildings/office_block.glb", 1}, {"buildings/office_tower.glb", 1},
        {"buildings/kiosk.glb", 1},         {"buildings/market_shed.glb", 1},  {"buildings/market_stall.glb", 1},
        {"buildings/control_tower.glb", 1}, {"buildings/terminal.glb", 1},     {"buildings/house_a.glb", 1},
        {"buildings/house_b.glb", 1},       {"buildings/house_c.glb", 1},      {"buildings/office.glb", 1},
        {"buildings/shop.glb", 2},  // the glowing sign keeps its own material
    };
    ModelLibrary library(kContent / "models");
    for (const Case& c : cases) {
        std::string error;
        const ModelData* model = library.load(c.file, error);
        ASSERT_NE(model, nullptr) << error;
        std::size_t near = 0;
        for (const MeshPrimitive& p : model->primitives) {
            if (p.far) continue;  // a far copy stands in for the whole, it is not drawn beside it
            ++near;
            // Must stop the test before the lookup below: a negative index cast to size_t would
            // read far outside the materials.
            ASSERT_GE(p.material, 0) << c.file;
            EXPECT_GE(model->materials[static_cast<std::size_t>(p.material)].texture, 0)
                << c.file << ": " << model->materials[static_cast<std::size_t>(p.material)].name << " has no texture";
        }
        EXPECT_EQ(near, c.primitives) << c.file;
    }
}

// Far away a building or a prop is drawn from its far copy: every one with
// triangles to spare has one, with well under half of the whole's.
TEST(ModelContentTest, EveryLargeBuildingAndPropHasAFarCopyWithFewerTriangles) {
    ModelLibrary library(kContent / "models");
    int withCopy = 0;
    for (const char* family : {"buildings", "props"}) {
        for (const auto& path : filesUnder(kContent / "models" / family, ".glb")) {
            const std::string file = fs::relative(path, kContent / "models").generic_string();
            std::string error;
            const ModelData* model = library.load(file, error);
            ASSERT_NE(model, nullptr) << file << ": " << error;
            std::size_t near = 0;
            std::size_t far = 0;
            for (const MeshPrimitive& p : model->primitives) (p.far ? far : near) += p.indices.size() / 3;
            // Small models are excused from having a far copy, and do not count towards withCopy.
            if (near < 150) continue;
            EXPECT_GT(far, 0U) << file << " has no far copy";
            // Far must stay under 40% of near, written in whole numbers to avoid rounding. With
            // 150 near triangles, 59 far ones pass (295 < 300) and 60 fail (300 < 300).
            EXPECT_LT(far * 5, near * 2) << file;
            ++withCopy;
        }
    }
    EXPECT_GE(withCopy, 4) << "the trees, lamps, cones and ramps at least";
}

TEST(ModelContentTest, ModelsKeepToTheBudgets) {
    ModelLibrary library(kContent / "models");
    std::string error;
    for (const auto& path : filesUnder(kContent / "models", ".glb")) {
        const std::string file = fs::relative(path, kContent / "models").generic_string();
        const ModelData* model = library.load(file, error);
        ASSERT_NE(model, nullptr) << error;
        for (const MeshTexture& tex : model->textures) {
            EXPECT_LE(tex.width, kTextureSide) << file;
            EXPECT_LE(tex.height, kTextureSide) << file;
        }
    }
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(kContent)) {
        if (e.is_regular_file()) bytes += e.file_size();
    }
    EXPECT_LE(bytes, kContentBytes);

    // A vehicle at its heaviest: every fixed part, plus the largest of each
    // set of alternatives (a wheel's tyres, the spoilers, the decals).
    TestEngine t(withRealContent());
    TemplateShelf shelf;
    // The callback turns a template's name into its file in the templates folder, so scenes and
    // vehicles are built from the same committed templates; the second path is the short label
    // passed along with it.
    SceneBuilder builder(
        t.engine(), t.engine().contentDir(), t.engine().materials(),
        [&](const std::string& name, std::string& err) {
            return ParsedFile::read(kContent / "templates" / (name + ".json"), "content/templates/" + name + ".json",
                                    err);
        },
        shelf);
    // Weighs an object's own Model components, leaving children to the callers. A model that fails
    // to load counts as zero here, because the loading checks above already report it.
    auto triangles = [&](const SceneObject& o) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            if (const auto* m = dynamic_cast<const Model*>(&o.component(i))) {
                std::string err;
                const ModelData* model = library.load(m->file, err);
                n += model != nullptr ? model->triangleCount() : 0;
            }
        }
        return n;
    };
    // Ignores active flags, so parts that start switched off are weighed too. Under an object with
    // alternatives only the heaviest child counts; elsewhere all children add up. A wheel of 200
    // triangles with tyres of 300, 500 and 400 comes to 700.
    std::function<std::size_t(const SceneObject&)> heaviest = [&](const SceneObject& o) {
        std::size_t n = triangles(o);
        // The last case is true for each direct child of Wheels, not for Wheels itself: the wheels
        // are summed, and only the choices below each one compete.
        const bool alternatives =
            o.name() == "Spoilers" || o.name() == "Decals" || (o.parent() != nullptr && o.parent()->name() == "Wheels");
        std::size_t most = 0;
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            const std::size_t c = heaviest(*o.child(i));
            if (alternatives) {
                most = std::max(most, c);
            } else {
                n += c;
            }
        }
        return n + most;
    };
    for (int id = 0; id < 7; ++id) {
        const std::string name = "VehicleModel" + std::to_string(id);
        std::string err;
        auto file = ParsedFile::read(kContent / "templates" / (name + ".json"), name, err);
        ASSERT_TRUE(file) << err;
        BuildResult built = builder.buildTemplate(*file);
        ASSERT_TRUE(built.ok()) << built.errors.front();
        EXPECT_LE(heaviest(*built.roots.at(0)), kVehicleTriangles) << name;
        // Since unloadable models weigh nothing, a vehicle whose models were all lost would slip
        // under the upper limit; this catches it.
        EXPECT_GT(heaviest(*built.roots.at(0)), 0U) << name;
    }

    // A scene's views never hold more than every model active in it at once.
    std::function<std::size_t(const SceneObject&)> all = [&](const SceneObject& o) {
        // An inactive object drops its whole subtree, so every object counted has only active
        // ancestors. The explicit size_t is needed because both returns must deduce the same type.
        if (!o.ownActive()) return std::size_t{0};
        std::size_t n = triangles(o);
        for (std::size_t i = 0; i < o.childCount(); ++i) n += all(*o.child(i));
        return n;
    };
    for (const auto& path : filesUnder(kContent / "scenes", ".json")) {
        std::string err;
        auto file = ParsedFile::read(path, path.filename().string(), err);
        ASSERT_TRUE(file) << err;
        BuildResult built = builder.buildScene(*file);
        ASSERT_TRUE(built.ok()) << built.errors.front();
        std::size_t n = 0;
        for (const auto& root : built.roots) n += all(*root);
        // The sum takes no account of what a camera could see, and counts a model again for each
        // object using it, so it is an upper bound on any single view.
        EXPECT_LE(n, kViewTriangles) << path.filename();
    }
}

}  // namespace
}  // namespace wh::test
