/*
 * Loads glTF files into ModelData and remembers the outcome for each file name. load() calls
 * read() only for a name it has not met; read() parses the file with tinygltf and hands the result
 * to Converter. Converter turns images, then materials, then the node tree into plain arrays, with
 * AccessorReader fetching the numbers from the binary buffers. Faults travel back as text: each
 * helper returns false with a reason, and the callers put the node name and the file label in
 * front.
 */
#include "engine/render/ModelLibrary.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
// Our copy of the image decoder stays private to this file, so the renderer
// may keep its own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace wh {
namespace {

// Reads accessor elements as floats, checking every byte against its buffer.
class AccessorReader {
public:
    // Follows accessor, buffer view and buffer in turn, testing each index before it is used.
    // data_ is set last, so ok() is true only when no check has failed; on failure error says why.
    // A negative wantType accepts every element type.
    AccessorReader(const tinygltf::Model& m, int index, int wantType, std::string& error) {
        if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
            error = "an accessor index is out of range";
            return;
        }
        const auto& a = m.accessors[static_cast<std::size_t>(index)];
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
            error = "an accessor has no buffer view";
            return;
        }
        const auto& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) {
            error = "a buffer view names no buffer";
            return;
        }
        if (wantType >= 0 && a.type != wantType) {
            error = "an accessor has the wrong element type";
            return;
        }
        const auto& buffer = m.buffers[static_cast<std::size_t>(view.buffer)].data;
        componentType_ = a.componentType;
        components_ = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        // The distance between element starts: the view's own stride when vertex attributes are
        // interleaved, otherwise the packed element size.
        const int stride = a.ByteStride(view);
        if (components_ <= 0 || componentSize <= 0 || stride <= 0) {
            error = "an accessor has an unknown layout";
            return;
        }
        count_ = a.count;
        stride_ = static_cast<std::size_t>(stride);
        const std::size_t start = view.byteOffset + a.byteOffset;
        const std::size_t element = static_cast<std::size_t>(components_) * static_cast<std::size_t>(componentSize);
        // The last element needs only its own bytes, not a whole stride. Three float VEC3 at
        // stride 32 end at start + 32 * 2 + 12, so 76 bytes on; asking for 96 would refuse valid
        // interleaved data. With no elements, count_ - 1 would wrap around, hence the separate
        // case.
        const std::size_t end = count_ == 0 ? start : start + stride_ * (count_ - 1) + element;
        // The range must fit the view as well as the buffer, or an accessor could run on into a
        // neighbouring view's data.
        if (end > buffer.size() || end > view.byteOffset + view.byteLength) {
            error = "an accessor reaches past the end of its buffer";
            return;
        }
        data_ = buffer.data() + start;
    }

    bool ok() const { return data_ != nullptr; }
    std::size_t count() const { return count_; }

    // Component c of element i. The caller must have seen ok() and must keep i below count() and c
    // below the number of components.
    float at(std::size_t i, int c) const {
        const unsigned char* p = data_ + i * stride_;
        switch (componentType_) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                // Copied rather than cast, because a byte offset in the buffer need not be aligned
                // for a float.
                std::memcpy(&f, p + c * 4, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return static_cast<float>(p[c]);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p + c * 2, 2);
                return static_cast<float>(v);
            }
            default:
                return 0.0F;
        }
    }

    // Reads element i as a vertex index, widened to 32 bits without passing through float, which
    // could not hold every large index exactly.
    std::uint32_t index(std::size_t i) const {
        const unsigned char* p = data_ + i * stride_;
        switch (componentType_) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return p[0];
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
            default:
                // An unsupported component type gives the largest value, which readIndices() then
                // refuses as lying past the vertices.
                return std::numeric_limits<std::uint32_t>::max();
        }
    }

    int componentType() const { return componentType_; }

private:
    const unsigned char* data_ = nullptr;
    std::size_t count_ = 0;
    std::size_t stride_ = 0;
    int components_ = 0;
    int componentType_ = 0;
};

// The node's transform relative to its parent. A full 16 value matrix wins; otherwise the optional
// translation, rotation and scale are combined, and a part that is absent counts as identity.
glm::mat4 localMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        // Both glTF and glm store matrices column by column, so the values copy straight across
        // without a transpose.
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
        return m;
    }
    glm::mat4 m(1.0F);
    if (n.translation.size() == 3) {
        m = glm::translate(m, Vec3(n.translation[0], n.translation[1], n.translation[2]));
    }
    if (n.rotation.size() == 4) {
        // glTF writes a quaternion as x, y, z, w while this constructor takes w first, hence index
        // 3 in front.
        const Quat q(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                     static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
        m = m * glm::mat4_cast(q);
    }
    // Each step multiplies on the right, so a point is scaled first, then rotated, then moved.
    // Another order would let the scale stretch the translation.
    if (n.scale.size() == 3) m = glm::scale(m, Vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

// Fewer than three values give white. Three values take the alpha passed in, so 0.2, 0.4, 0.6 with
// alpha 1 stays opaque; a fourth value overrides it.
Color colorOf(const std::vector<double>& v, float alpha) {
    if (v.size() < 3) return {1.0F, 1.0F, 1.0F, alpha};
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
            v.size() > 3 ? static_cast<float>(v[3]) : alpha};
}

// Fills one ModelData from one parsed model. It keeps references to both, so they must outlive it.
// When run() fails the output may be half filled, and read() throws it away.
class Converter {
public:
    Converter(const tinygltf::Model& m, ModelData& out) : m_(m), out_(out) {}

    // The order matters: materials check their texture against the converted images, and
    // primitives check their material against the converted materials.
    bool run(std::string& error) {
        convertImages();
        if (!convertMaterials(error)) return false;
        // A negative defaultScene means the file names none, so the first scene is taken.
        int scene = m_.defaultScene >= 0 ? m_.defaultScene : 0;
        if (scene >= static_cast<int>(m_.scenes.size())) {
            error = "it has no scene";
            return false;
        }
        // Only nodes reachable from this scene are converted; a mesh that no such node uses is
        // left out.
        for (int node : m_.scenes[static_cast<std::size_t>(scene)].nodes) {
            if (!addNode(node, glm::mat4(1.0F), 0, error)) return false;
        }
        if (out_.primitives.empty()) {
            error = "it has no triangles";
            return false;
        }
        computeBounds();
        return true;
    }

private:
    void convertImages() {
        for (const auto& img : m_.images) {
            MeshTexture t;
            const int channels = img.component;
            // Only 8 bit images with one to four channels and all their pixels present are
            // converted.
            if (img.width > 0 && img.height > 0 && channels >= 1 && channels <= 4 && img.bits == 8 &&
                img.image.size() >= static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) *
                                        static_cast<std::size_t>(channels)) {
                t.width = img.width;
                t.height = img.height;
                const std::size_t pixels = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height);
                t.rgba.resize(pixels * 4);
                for (std::size_t i = 0; i < pixels; ++i) {
                    const unsigned char* s = img.image.data() + i * static_cast<std::size_t>(channels);
                    std::uint8_t* d = t.rgba.data() + i * 4;
                    d[0] = s[0];
                    // One or two channels mean grey, so the first is repeated into green and blue.
                    // A grey and alpha pixel 90, 128 becomes 90, 90, 90, 128.
                    d[1] = channels >= 3 ? s[1] : s[0];
                    d[2] = channels >= 3 ? s[2] : s[0];
                    // The second channel is alpha only in a two channel image; with one or three
                    // channels the pixel is opaque.
                    d[3] = channels == 4 ? s[3] : (channels == 2 ? s[1] : 255);
                }
            }
            // An image that could not be converted is still added, empty. Skipping it would shift
            // the later ones and break the image indices that materials hold.
            out_.textures.push_back(std::move(t));
        }
    }

    // Adds one output material per glTF material in the same order, so a primitive's material
    // index can be used unchanged.
    bool convertMaterials(std::string& error) {
        for (const auto& mat : m_.materials) {
            MeshMaterial mm;
            mm.name = mat.name;
            const auto& pbr = mat.pbrMetallicRoughness;
            mm.baseColor = colorOf(pbr.baseColorFactor, 1.0F);
            mm.roughness = static_cast<float>(pbr.roughnessFactor);
            mm.metallic = static_cast<float>(pbr.metallicFactor);
            mm.emissive = colorOf(mat.emissiveFactor, 1.0F);
            mm.transparent = mat.alphaMode == "BLEND";
            if (!roleOf(mat, mm.role, error)) return false;
            // A material names a texture, which in turn names an image. What is stored is the
            // image index, as out_.textures is ordered by image. If a link is missing or the image
            // came out empty, mm.texture stays -1 and the material keeps its plain colour.
            const int tex = pbr.baseColorTexture.index;
            if (tex >= 0 && tex < static_cast<int>(m_.textures.size())) {
                const int source = m_.textures[static_cast<std::size_t>(tex)].source;
                if (source >= 0 && source < static_cast<int>(out_.textures.size()) &&
                    out_.textures[static_cast<std::size_t>(source)].width > 0) {
                    mm.texture = source;
                }
            }
            out_.materials.push_back(std::move(mm));
        }
        return true;
    }

    // The role the art scripts wrote into the material's extras; none when there is none.
    static bool roleOf(const tinygltf::Material& mat, MaterialRole& role, std::string& error) {
        if (!mat.extras.IsObject() || !mat.extras.Has("role")) return true;
        const tinygltf::Value& value = mat.extras.Get("role");
        static const std::map<std::string, MaterialRole> kRoles{{"paint", MaterialRole::Paint},
                                                                {"brake", MaterialRole::Brake},
                                                                {"glass", MaterialRole::Glass},
                                                                {"marking", MaterialRole::Marking}};
        // A role that is not a string is treated like an unknown word: the whole model is refused,
        // so a typing mistake in the art shows up at load.
        const auto it = value.IsString() ? kRoles.find(value.Get<std::string>()) : kRoles.end();
        if (it == kRoles.end()) {
            error = "material \"" + mat.name + "\": extras.role is not one of paint, brake, glass, marking";
            return false;
        }
        role = it->second;
        return true;
    }

    // Converts a node and then its children, depth first. The matrix handed down is the product of
    // all transforms above, so each vertex ends up in the model's space.
    bool addNode(int index, const glm::mat4& parent, int depth, std::string& error) {
        // A node tree is a tree: a deeper chain means a loop in a damaged file.
        if (index < 0 || index >= static_cast<int>(m_.nodes.size()) || depth > 64) {
            error = "its node tree is broken";
            return false;
        }
        const auto& node = m_.nodes[static_cast<std::size_t>(index)];
        const glm::mat4 world = parent * localMatrix(node);
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(m_.meshes.size())) {
                error = "node " + node.name + " names a missing mesh";
                return false;
            }
            // Vertices are transformed as they are read, so a mesh used by two nodes yields two
            // separate sets of primitives.
            for (const auto& prim : m_.meshes[static_cast<std::size_t>(node.mesh)].primitives) {
                if (!addPrimitive(node.name, prim, world, error)) {
                    error = "node " + node.name + ": " + error;
                    return false;
                }
            }
        }
        for (int child : node.children) {
            if (!addNode(child, world, depth + 1, error)) return false;
        }
        return true;
    }

    // Turns one glTF primitive into a MeshPrimitive and adds it only when all its parts have been
    // read. Returning true without adding anything is how other drawing modes are passed over.
    bool addPrimitive(const std::string& nodeName, const tinygltf::Primitive& prim, const glm::mat4& world,
                      std::string& error) {
        if (prim.mode != TINYGLTF_MODE_TRIANGLES) return true;  // points and lines are not drawn
        MeshPrimitive p;
        p.node = nodeName;
        p.far = nodeName.ends_with(".far");
        // A material index that is out of range, or not given, becomes -1 and does not fail the
        // load.
        p.material = prim.material >= 0 && prim.material < static_cast<int>(out_.materials.size()) ? prim.material : -1;
        bool hasNormals = false;
        // Positions come first because they set the vertex count that normals, texture coordinates
        // and indices are checked against.
        if (!readPositions(prim, world, p, error) || !readNormals(prim, world, p, hasNormals, error) ||
            !readUvs(prim, p, error) || !readIndices(prim, p, error)) {
            return false;
        }
        // A mirrored node turns its triangles inside out; turn them back.
        if (glm::determinant(glm::mat3(world)) < 0.0F) {
            // Swapping two corners reverses the winding: 0, 1, 2 becomes 0, 2, 1. The step of
            // three relies on readIndices() having cut the list to whole triangles.
            for (std::size_t i = 0; i < p.indices.size(); i += 3) std::swap(p.indices[i + 1], p.indices[i + 2]);
        }
        // Must follow the swap above, since the computed normals take their direction from the
        // winding.
        if (!hasNormals) faceNormals(p);
        out_.primitives.push_back(std::move(p));
        return true;
    }

    bool readPositions(const tinygltf::Primitive& prim, const glm::mat4& world, MeshPrimitive& p,
                       std::string& error) const {
        const auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) {
            error = "a primitive has no positions";
            return false;
        }
        AccessorReader positions(m_, pos->second, TINYGLTF_TYPE_VEC3, error);
        if (!positions.ok()) return false;
        if (positions.componentType() != TINYGLTF_COMPONENT_TYPE_FLOAT) {
            error = "positions are not floats";
            return false;
        }
        // Vertices are created here with default normal and uv, which stay in place if the file
        // has no texture coordinates.
        p.vertices.resize(positions.count());
        for (std::size_t i = 0; i < positions.count(); ++i) {
            const glm::vec4 v = world * glm::vec4(positions.at(i, 0), positions.at(i, 1), positions.at(i, 2), 1.0F);
            p.vertices[i].position = Vec3(v);
        }
        return true;
    }

    bool readNormals(const tinygltf::Primitive& prim, const glm::mat4& world, MeshPrimitive& p, bool& hasNormals,
                     std::string& error) const {
        const auto n = prim.attributes.find("NORMAL");
        // Missing normals are no fault: hasNormals stays false and addPrimitive() computes them
        // from the faces.
        if (n == prim.attributes.end()) return true;
        AccessorReader normals(m_, n->second, TINYGLTF_TYPE_VEC3, error);
        if (!normals.ok()) return false;
        if (normals.count() != p.vertices.size() || normals.componentType() != TINYGLTF_COMPONENT_TYPE_FLOAT) {
            error = "normals do not match the positions";
            return false;
        }
        // The inverse transpose keeps normals at right angles to a surface under uneven scale.
        // With scale 2, 1, 1 the normal 1, 1, 0 becomes 0.5, 1, 0 before it is brought back to
        // length one.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        for (std::size_t i = 0; i < normals.count(); ++i) {
            const Vec3 nn = normalMatrix * Vec3(normals.at(i, 0), normals.at(i, 1), normals.at(i, 2));
            const float len = glm::length(nn);
            // A normal of zero length has no direction and dividing by it would give NaN, so it
            // points up instead.
            p.vertices[i].normal = len > 0.0F ? nn / len : Vec3(0.0F, 1.0F, 0.0F);
        }
        hasNormals = true;
        return true;
    }

    bool readUvs(const tinygltf::Primitive& prim, MeshPrimitive& p, std::string& error) const {
        const auto t = prim.attributes.find("TEXCOORD_0");
        if (t == prim.attributes.end()) return true;
        AccessorReader uvs(m_, t->second, TINYGLTF_TYPE_VEC2, error);
        if (!uvs.ok()) return false;
        // One pair per vertex is required; a shorter list would otherwise be read past its end or
        // leave vertices without coordinates.
        if (uvs.count() != p.vertices.size() || uvs.componentType() != TINYGLTF_COMPONENT_TYPE_FLOAT) {
            error = "texture coordinates do not match the positions";
            return false;
        }
        for (std::size_t i = 0; i < uvs.count(); ++i) p.vertices[i].uv = Vec2(uvs.at(i, 0), uvs.at(i, 1));
        return true;
    }

    // Whole triangles only, each index within the vertices; without indices the vertices in order.
    bool readIndices(const tinygltf::Primitive& prim, MeshPrimitive& p, std::string& error) const {
        if (prim.indices >= 0) {
            AccessorReader indices(m_, prim.indices, TINYGLTF_TYPE_SCALAR, error);
            if (!indices.ok()) return false;
            p.indices.resize(indices.count());
            for (std::size_t i = 0; i < indices.count(); ++i) p.indices[i] = indices.index(i);
        } else {
            p.indices.resize(p.vertices.size());
            for (std::size_t i = 0; i < p.indices.size(); ++i) p.indices[i] = static_cast<std::uint32_t>(i);
        }
        // Drops a leftover part of a triangle: 8 indices become 6. Later loops read i + 1 and i +
        // 2 without asking.
        p.indices.resize(p.indices.size() / 3 * 3);
        // Checked here once, because faceNormals() uses these values directly to reach into the
        // vertices.
        for (std::uint32_t i : p.indices) {
            if (i >= p.vertices.size()) {
                error = "an index points past the vertices";
                return false;
            }
        }
        return true;
    }

    // Gives each vertex the normalised sum of the normals of the triangles that use it, so shared
    // vertices look smooth and unshared ones flat. Positions are already transformed, so no normal
    // matrix is needed.
    static void faceNormals(MeshPrimitive& p) {
        for (auto& v : p.vertices) v.normal = Vec3(0.0F);
        for (std::size_t i = 0; i < p.indices.size(); i += 3) {
            auto& a = p.vertices[p.indices[i]];
            auto& b = p.vertices[p.indices[i + 1]];
            auto& c = p.vertices[p.indices[i + 2]];
            // Left at its full length, which is twice the triangle's area, so larger triangles
            // pull the shared normal more.
            const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            a.normal += n;
            b.normal += n;
            c.normal += n;
        }
        for (auto& v : p.vertices) {
            const float len = glm::length(v.normal);
            // A vertex used by no triangle, or only by ones without area, has a zero sum and gets
            // the up direction.
            v.normal = len > 0.0F ? v.normal / len : Vec3(0.0F, 1.0F, 0.0F);
        }
    }

    void computeBounds() {
        // Starts inside out so that the first vertex replaces both corners. The low end is minus
        // max(), as min() for floats is the smallest positive value.
        Vec3 lo(std::numeric_limits<float>::max());
        Vec3 hi(-std::numeric_limits<float>::max());
        for (const auto& p : out_.primitives) {
            for (const auto& v : p.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
        }
        out_.boundsMin = lo;
        out_.boundsMax = hi;
    }

    const tinygltf::Model& m_;
    ModelData& out_;
};

}  // namespace

ModelLibrary::ModelLibrary(std::filesystem::path modelsDir) : dir_(std::move(modelsDir)) {}

// Returns the model, or null with the reason in error. The entry keeps ownership, so callers must
// not delete the pointer.
const ModelData* ModelLibrary::load(const std::string& file, std::string& error) {
    auto it = entries_.find(file);
    if (it == entries_.end()) {
        Entry e;
        // A failure is stored as well: asking again for a broken file returns the same message
        // without reading the disk.
        e.model = read(dir_ / file, "content/models/" + file, e.error);
        it = entries_.emplace(file, std::move(e)).first;
        if (it->second.model) it->second.model->file = file;
    }
    // Assigned on success too, where the stored text is empty, so an older message in the caller's
    // string is cleared.
    error = it->second.error;
    return it->second.model.get();
}

std::unique_ptr<ModelData> ModelLibrary::read(const std::filesystem::path& path, const std::string& label,
                                              std::string& error) {
    std::error_code ec;
    // The form with an error code does not throw; a path that cannot be examined counts as no such
    // file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = label + ": no such model file";
        return nullptr;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err;
    std::string warn;
    // The extension alone decides between the binary and the JSON reader; the content is not
    // looked at.
    const bool binary = path.extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path.string())
                           : loader.LoadASCIIFromFile(&model, &err, &warn, path.string());
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
        error = label + ": not a readable glTF file (" + (err.empty() ? "unknown fault" : err) + ")";
        return nullptr;
    }
    auto out = std::make_unique<ModelData>();
    std::string why;
    if (!Converter(model, *out).run(why)) {
        // Gives messages such as "content/models/a.glb: node wheel: a primitive has no positions".
        error = label + ": " + why;
        return nullptr;
    }
    error.clear();
    return out;
}

}  // namespace wh
