// The glTF model loader: node transforms end up in the vertices, materials
// keep their meaning, and a missing or damaged file is a clear error naming
// the file and, in the content check, the object.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ModelLibrary.h"
#include "engine/runtime/ContentCheck.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

// Packs three bytes into 24 bits and writes them as four digits of six bits, highest first. The
// fixture's 44 bytes are 14 full groups and two bytes over, which gives 14 * 4 + 4 = 60
// characters, the last one a '='.
std::string base64(const std::string& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size and not i < size - 2, because the size is unsigned and the
    // subtraction would wrap round for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The cast to unsigned char matters where char is signed: a byte of 0x80 or more would
        // otherwise widen to a negative number and fill the bits of its neighbours with ones.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        for (int k = 18; k >= 0; k -= 6) out += kAlphabet[(v >> k) & 63];
    }
    // One byte left over gives two digits and "==", two bytes give three digits and a single '='.
    // The bits of the absent bytes stay zero.
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// One triangle in a child node (scale 2) under a moved parent, drawn twice:
// with a paint material and with a brake light, their roles in their extras.
struct Fixture {
    // Only the count that the accessor claims; the buffer holds three positions whatever this
    // says. At 40 the accessor asks for 40 * 12 = 480 bytes of a buffer of 44.
    int positionCount = 3;
    // Pasted into the JSON as it stands, so the quotes belong to the value: without them the role
    // becomes a number, as the "7" in the error cases does.
    std::string brakeRole = R"("brake")";  // as written in the file
    // Valid from 0 to 2, since there are three vertices; the index.gltf case uses 9 to point past
    // them.
    int firstIndex = 0;                    // the first index of the triangle
    float parentX = 1.0F;                  // parent translation x; -1 scale on the child mirrors it
    bool mirror = false;

    std::string text() const {
        std::string bin;
        // The buffer is nine floats (36 bytes) and then four 16-bit indices (8 bytes). The
        // offsets, lengths and the total of 44 in the JSON below are written out by hand, so a
        // change to either array must be made there too.
        const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        bin.append(reinterpret_cast<const char*>(pos), sizeof pos);
        // The fourth index fills the view up to eight bytes and is not drawn: the accessor counts
        // three.
        const std::uint16_t idx[4] = {static_cast<std::uint16_t>(firstIndex), 1, 2, 0};
        bin.append(reinterpret_cast<const char*>(idx), sizeof idx);
        // Only x changes sign, which makes it a reflection and turns the winding of the triangle
        // round; negating two axes would be a mere rotation.
        const std::string scale = mirror ? "[-2, 2, 2]" : "[2, 2, 2]";
        return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "Root", "translation": [)" +
               std::to_string(parentX) + R"(, 2, 3], "children": [1]},
            {"name": "Body", "scale": )" +
               scale + R"(, "mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0},
                             {"attributes": {"POSITION": 0}, "indices": 1, "material": 1}]}],
  "materials": [{"name": "Body", "extras": {"role": "paint"},
                 "pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.25, 1, 1], "roughnessFactor": 0.3}},
                {"name": "Lamp", "extras": {"role": )" +
               brakeRole + R"(}, "alphaMode": "BLEND", "emissiveFactor": [1, 0, 0]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" +
               std::to_string(positionCount) + R"(, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
                {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 8}],
  "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,)" +
               base64(bin) + R"("}]})";
    }
};

class ModelLibraryTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side out of each other's folder. Clearing
    // it first removes what a crashed run with the same id may have left, and since gtest builds a
    // new fixture for each test, each one starts with an empty folder.
    ModelLibraryTest() : dir_(fs::temp_directory_path() / ("wh-models-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ModelLibraryTest() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ModelLibraryTest, NodeTransformsAreAppliedAndMaterialsKeepTheirMeaning) {
    writeFile(dir_ / "tri.gltf", Fixture{}.text());
    ModelLibrary library(dir_);
    std::string error;
    const ModelData* model = library.load("tri.gltf", error);
    ASSERT_NE(model, nullptr) << error;
    EXPECT_EQ(model->file, "tri.gltf");
    ASSERT_EQ(model->primitives.size(), 2U);
    EXPECT_EQ(model->triangleCount(), 2U);
    const MeshPrimitive& p = model->primitives[0];
    EXPECT_EQ(p.node, "Body");
    // (1, 0, 0) scaled by 2 in the child, then moved by (1, 2, 3).
    EXPECT_FLOAT_EQ(p.vertices[1].position.x, 3.0F);
    // Scale comes before translation: y is 0 * 2 + 2 = 2 here and 1 * 2 + 2 = 4 for the next
    // vertex. The other order would give (0 + 2) * 2 = 4 here.
    EXPECT_FLOAT_EQ(p.vertices[1].position.y, 2.0F);
    EXPECT_FLOAT_EQ(p.vertices[2].position.y, 4.0F);
    // The bounds are those of the placed vertices, not the min and max written in the accessor: x
    // starts at 0 * 2 + 1 = 1, and the flat triangle lies at z = 3.
    EXPECT_FLOAT_EQ(model->boundsMin.x, 1.0F);
    EXPECT_FLOAT_EQ(model->boundsMax.y, 4.0F);
    EXPECT_FLOAT_EQ(model->boundsMax.z, 3.0F);
    // No normals in the file: they come from the faces, here toward +z.
    EXPECT_NEAR(p.vertices[0].normal.z, 1.0F, 1e-6F);

    ASSERT_EQ(model->materials.size(), 2U);
    const MeshMaterial& paint = model->materials[0];
    // The role is taken from extras.role; the material's name is "Body", which does not mention
    // paint.
    EXPECT_EQ(paint.role, MaterialRole::Paint);
    EXPECT_FALSE(paint.transparent);
    EXPECT_FLOAT_EQ(paint.baseColor.g, 0.25F);
    EXPECT_FLOAT_EQ(paint.roughness, 0.3F);
    const MeshMaterial& brake = model->materials[1];
    EXPECT_EQ(brake.name, "Lamp");
    EXPECT_EQ(brake.role, MaterialRole::Brake);
    EXPECT_TRUE(brake.transparent);
    EXPECT_FLOAT_EQ(brake.emissive.r, 1.0F);
    // Both primitives share the same positions and indices in the file and differ in their
    // material alone, so this shows that each kept its own.
    EXPECT_EQ(model->primitives[1].material, 1);

    // The second request is served from the cache: the same model.
    EXPECT_EQ(library.load("tri.gltf", error), model);
}

TEST_F(ModelLibraryTest, AMirroredNodeKeepsItsFacesOutward) {
    Fixture f;
    f.mirror = true;
    writeFile(dir_ / "mirror.gltf", f.text());
    ModelLibrary library(dir_);
    std::string error;
    const ModelData* model = library.load("mirror.gltf", error);
    ASSERT_NE(model, nullptr) << error;
    const MeshPrimitive& p = model->primitives[0];
    // The corners are taken through the indices because their order decides which way the face
    // looks. Mirrored, they are (1, 2, 3), (-1, 2, 3) and (1, 4, 3); in the file's order the cross
    // product has z = -2 * 2 = -4, so a positive z shows that the order was turned round.
    const Vec3 a = p.vertices[p.indices[0]].position;
    const Vec3 b = p.vertices[p.indices[1]].position;
    const Vec3 c = p.vertices[p.indices[2]].position;
    // Mirrored in x, the triangle still faces +z as the original did.
    EXPECT_GT(glm::cross(b - a, c - a).z, 0.0F);
}

TEST_F(ModelLibraryTest, AMissingOrDamagedFileIsAnErrorThatNamesIt) {
    Fixture shortBuffer;
    shortBuffer.positionCount = 40;
    Fixture badIndex;
    badIndex.firstIndex = 9;
    Fixture unknownRole;
    unknownRole.brakeRole = R"("shiny")";
    Fixture numberRole;
    numberRole.brakeRole = "7";
    struct Case {
        const char* file;
        std::string bytes;  // empty: the file is not written
        const char* why;
    };
    // The cut.glb bytes are given with their length of 12, because they contain zeros and a string
    // built from the bare literal would end at the first one.
    const std::vector<Case> cases = {
        {"gone.glb", "", "no such model file"},
        {"noise.glb", "not a model at all", "not a readable glTF file"},
        {"cut.glb", std::string("glTF\x02\x00\x00\x00\xff\x00\x00\x00", 12), "not a readable glTF file"},
        {"short.gltf", shortBuffer.text(), "past the end of its buffer"},
        {"index.gltf", badIndex.text(), "index points past the vertices"},
        {"role.gltf", unknownRole.text(), "material \"Lamp\": extras.role is not one of"},
        {"number.gltf", numberRole.text(), "material \"Lamp\": extras.role is not one of"},
    };
    ModelLibrary library(dir_);
    for (const Case& c : cases) {
        if (!c.bytes.empty()) writeFile(dir_ / c.file, c.bytes);
        std::string error;
        EXPECT_EQ(library.load(c.file, error), nullptr) << c.file;
        // The message gives the path as content authors know it, under content/models, even though
        // this library reads from a temporary folder.
        EXPECT_NE(error.find(std::string("content/models/") + c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        // Asked again, the same answer without reading the file again.
        std::string again;
        // A fresh string is passed, so equality with the first message shows that the failure's
        // text is remembered along with the failure.
        EXPECT_EQ(library.load(c.file, again), nullptr);
        EXPECT_EQ(again, error);
    }
}

TEST(ModelContentCheckTest, AMissingModelNamesTheContentFileTheObjectAndTheModel) {
    TestEngine t;
    writeFile(t.contentDir() / "templates" / "Crate.json", R"({"name": "Crate", "children": [
        {"name": "Lid", "components": [{"type": "Model", "file": "props/lid.glb"}]},
        {"name": "Side", "components": [{"type": "Model", "file": ""}]}]})");
    const std::vector<std::string> errors = checkContent(t.engine());
    // An ASSERT, since the lines below index both entries. They come in the order of the children,
    // each with the object's path from the template's root.
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_NE(errors[0].find("content/templates/Crate.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("/Crate/Lid"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("content/models/props/lid.glb"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("/Crate/Side"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("no model file named"), std::string::npos) << errors[1];
}

TEST(PictureContentCheckTest, AMissingPictureNamesTheContentFileTheObjectAndThePicture) {
    TestEngine t;
    writeFile(t.contentDir() / "pictures" / "here.png", "");
    writeFile(t.contentDir() / "templates" / "Tile.json", R"({"name": "Tile", "children": [
        {"name": "Shown", "components": [{"type": "Image", "picture": "here"}]},
        {"name": "Plain", "components": [{"type": "Image"}]},
        {"name": "Lost", "components": [{"type": "Image", "picture": "gone"}]}]})");
    // Shown and Plain pass: one names a picture that is there, the other names none. The content
    // gives the name without an ending, and the check looks for gone.png.
    const std::vector<std::string> errors = checkContent(t.engine());
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("content/templates/Tile.json: /Tile/Lost: Image.picture"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("content/pictures/gone.png"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace wh::test
