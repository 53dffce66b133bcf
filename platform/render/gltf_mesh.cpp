// glTF 2.0 models read with tinygltf into one engine mesh.
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/base/field_context.h"
#include "platform/render/mesh.h"

namespace bookar {

namespace {
// Reads accessor element `index` as up to four floats (normalised integers
// become 0..1, as glTF defines them).
class AccessorReader {
public:
    // Follows accessor, buffer view and buffer in turn. A number out of range on the way leaves
    // count() at 0 without setting broken(), so the reader looks like an attribute the model does
    // not have. The reader points into the model's own buffer, so the model must outlive it.
    AccessorReader(const tinygltf::Model& model, int accessorIndex) {
        if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) return;
        const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(accessorIndex)];
        if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(model.bufferViews.size())) return;
        const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(accessor.bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return;
        const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
        components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
        componentSize_ = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
        if (components_ <= 0 || componentSize_ <= 0) return;
        componentType_ = accessor.componentType;
        normalized_ = accessor.normalized;
        // ByteStride gives the packed element size when the view names no stride, and -1 for a
        // layout it cannot accept, which the check below refuses.
        stride_ = accessor.ByteStride(view);
        count_ = accessor.count;
        const size_t start = view.byteOffset + accessor.byteOffset;
        // The last element needs its own bytes but not a whole stride: three float positions 32
        // bytes apart, starting at 0, need 2 * 32 + 12 = 76 bytes, not 96.
        const size_t element = static_cast<size_t>(components_ * componentSize_);
        // Every element must lie inside the buffer, or the model is refused.
        if (stride_ <= 0 || count_ == 0 ||
            start + (count_ - 1) * static_cast<size_t>(stride_) + element > data.size()) {
            count_ = 0;
            broken_ = true;
            return;
        }
        // Set last, once the range is known to fit, so base_ stays null whenever count() is 0.
        // get() and index() check nothing themselves: callers must keep below count().
        base_ = data.data() + start;
    }
    size_t count() const { return count_; }
    bool broken() const { return broken_; }
    // Components the data lacks keep the fallback's value: a three-part colour read with a
    // fallback of Vec4(1) gets alpha 1. Components past the fourth are ignored.
    Vec4 get(size_t index, Vec4 fallback) const {
        const unsigned char* at = base_ + index * static_cast<size_t>(stride_);
        for (int c = 0; c < components_ && c < 4; ++c) fallback[c] = component(at + c * componentSize_);
        return fallback;
    }
    // Widens one-byte and two-byte indices to 32 bits. It reads a whole number directly, as a
    // float could not hold every large index exactly.
    uint32_t index(size_t i) const {
        const unsigned char* at = base_ + i * static_cast<size_t>(stride_);
        switch (componentType_) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *at;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return read<uint16_t>(at);
            default: return read<uint32_t>(at);
        }
    }

private:
    // Copies the bytes out, since a buffer offset need not be aligned for T and reading through a
    // cast pointer would then be undefined.
    template <class T>
    static T read(const unsigned char* at) {
        T value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    float component(const unsigned char* at) const {
        switch (componentType_) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: return read<float>(at);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized_ ? *at / 255.0f : *at;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                float v = read<uint16_t>(at);
                return normalized_ ? v / 65535.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                float v = static_cast<float>(read<int8_t>(at));
                // The signed range has one more step below zero than above: -128 / 127 is about
                // -1.008, so the result is held at -1. Shorts below do the same.
                return normalized_ ? std::max(v / 127.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                float v = read<int16_t>(at);
                return normalized_ ? std::max(v / 32767.0f, -1.0f) : v;
            }
            default: return static_cast<float>(read<uint32_t>(at));
        }
    }
    const unsigned char* base_ = nullptr;
    int components_ = 0, componentSize_ = 0, componentType_ = 0, stride_ = 0;
    size_t count_ = 0;
    bool normalized_ = false, broken_ = false;
};

// A node's placement relative to its parent. A full matrix wins over the separate parts; both glTF
// and glm store it by columns, so the 16 numbers are copied in order.
Mat4 nodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
        return m;
    }
    // Multiplying in the order translation, rotation, scale makes a point scaled first and moved
    // last: with scale 2 and translation (1, 0, 0), the point (1, 0, 0) lands at (3, 0, 0). A part
    // the node leaves out changes nothing.
    Mat4 m(1);
    if (node.translation.size() == 3)
        m = glm::translate(m, Vec3(node.translation[0], node.translation[1], node.translation[2]));
    // glTF stores a rotation as x, y, z, w, while the constructor takes w first.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(Quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                 static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, Vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

// Walks the node tree and appends each triangle primitive, moved into the model's space, to one
// mesh. A mesh that two nodes use is therefore written twice, once at each place.
class ModelFlattener {
public:
    ModelFlattener(const tinygltf::Model& model, Mesh& out, const std::string& path)
        : model_(model), out_(out), path_(path) {}

    // The depth limit ends the recursion when a node is its own descendant. Roots start at depth
    // 0, so 65 levels are accepted.
    void node(int index, const Mat4& parent, int depth) {
        if (index < 0 || index >= static_cast<int>(model_.nodes.size()) || depth > 64)
            throw MeshError("model \"" + path_ + "\" has a broken node tree");
        const tinygltf::Node& n = model_.nodes[static_cast<size_t>(index)];
        // The node's own matrix stands on the right, so it acts on a point before the parent's
        // does.
        const Mat4 world = parent * nodeMatrix(n);
        // A node without a mesh still hands its placement on to its children.
        if (n.mesh >= 0 && n.mesh < static_cast<int>(model_.meshes.size()))
            for (const tinygltf::Primitive& p : model_.meshes[static_cast<size_t>(n.mesh)].primitives) primitive(p, world);
        for (int child : n.children) node(child, world, depth + 1);
    }

private:
    // A missing attribute becomes accessor -1, which gives a reader with count 0 rather than an
    // error.
    AccessorReader attribute(const tinygltf::Primitive& p, const char* name) const {
        auto found = p.attributes.find(name);
        return AccessorReader(model_, found == p.attributes.end() ? -1 : found->second);
    }

    void primitive(const tinygltf::Primitive& p, const Mat4& world) {
        // Triangle strips and fans are passed over here too. Mode -1 is what tinygltf holds when
        // no mode is set, and glTF's default is triangles.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return;  // points and lines are not drawn
        const AccessorReader positions = attribute(p, "POSITION"), normals = attribute(p, "NORMAL"),
                             tangents = attribute(p, "TANGENT"), colors = attribute(p, "COLOR_0"),
                             uvs = attribute(p, "TEXCOORD_0");
        for (const AccessorReader* r : {&positions, &normals, &tangents, &colors, &uvs})
            if (r->broken()) throw MeshError("model \"" + path_ + "\" has an accessor outside its buffer");
        const size_t count = positions.count();
        // A primitive's indices count from its own first vertex, so they are shifted when added to
        // the shared list: after 24 earlier vertices, index 3 becomes 27.
        const auto first = static_cast<uint32_t>(out_.vertices.size());
        // The inverse transpose keeps normals upright on the surface under uneven scale. Scaling x
        // by 2 turns the surface direction (1, -1, 0) into (2, -1, 0); the normal (1, 1, 0)
        // becomes (0.5, 1, 0), still at right angles to it.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        for (size_t i = 0; i < count; ++i) {
            Vertex v;
            // The node matrices work in glTF's own right-handed space, so the mirroring below must
            // come after them.
            v.position = Vec3(world * Vec4(Vec3(positions.get(i, Vec4(0))), 1));
            // Tested per vertex, so an attribute that is absent or shorter than the positions
            // leaves the Vertex default in place.
            if (i < normals.count()) v.normal = glm::normalize(normalMatrix * Vec3(normals.get(i, Vec4(0, 1, 0, 0))));
            if (i < tangents.count()) {
                const Vec4 t = tangents.get(i, Vec4(1, 0, 0, 1));
                // A tangent lies in the surface and so follows the plain matrix, not the normal
                // one; w is carried over as it is.
                v.tangent = Vec4(glm::normalize(glm::mat3(world) * Vec3(t)), t.w);
            }
            if (i < colors.count()) v.color = colors.get(i, Vec4(1));
            // glTF puts the texture's top left at (0, 0).
            if (i < uvs.count()) {
                const Vec4 uv = uvs.get(i, Vec4(0));
                v.uv = Vec2(uv.x, 1 - uv.y);
            }
            // glTF is right-handed; mirroring Z keeps the model as authored
            // in the engine's left-handed world.
            v.position.z = -v.position.z;
            v.normal.z = -v.normal.z;
            v.tangent.z = -v.tangent.z;
            out_.vertices.push_back(v);
        }
        if (p.indices >= 0) {
            const AccessorReader indices(model_, p.indices);
            if (indices.broken()) throw MeshError("model \"" + path_ + "\" has an accessor outside its buffer");
            for (size_t i = 0; i < indices.count(); ++i) {
                const uint32_t index = indices.index(i);
                // Compared with this primitive's own count before the shift; a larger index could
                // otherwise land on another primitive's vertices.
                if (index >= count) throw MeshError("model \"" + path_ + "\" has an index outside its vertices");
                out_.indices.push_back(first + index);
            }
        } else {
            // Without indices the vertices are taken in order, three to a triangle.
            for (size_t i = 0; i < count; ++i) out_.indices.push_back(first + static_cast<uint32_t>(i));
        }
    }

    const tinygltf::Model& model_;
    Mesh& out_;
    const std::string& path_;
};

// The files a model's URIs name, found as resources of the content folders
// like every other file a scene names: a URI is taken relative to the
// model's own resource folder, and one that leaves the resources (or names
// a file the content folders lack) is not found, so nothing outside them is
// ever opened. Data URIs never come here.
class ModelFiles {
public:
    ModelFiles(FieldContext& context, const std::string& modelPath) : context_(context) {
        // Answers yes just for paths that find() has returned. This relies on tinygltf expanding a
        // path first and then asking whether the result exists.
        callbacks_.FileExists = [](const std::string& file, void* self) {
            return static_cast<ModelFiles*>(self)->found_.contains(file);
        };
        callbacks_.ExpandFilePath = [](const std::string& joined, void* self) {
            return static_cast<ModelFiles*>(self)->find(joined);
        };
        callbacks_.ReadWholeFile = [](std::vector<unsigned char>* out, std::string* error, const std::string& file,
                                      void* self) {
            return static_cast<ModelFiles*>(self)->found_.contains(file) && readWhole(file, *out, *error);
        };
        callbacks_.WriteWholeFile = nullptr;
        // The callbacks get this object back through a raw pointer, so it must stay where it is,
        // hence no copying, and must live until the load is over.
        callbacks_.user_data = this;
        // tinygltf joins the base folder and the URI with a "/".
        folder_ = std::filesystem::path(modelPath).parent_path().generic_string();
        // A model at the top of the resources has no parent folder. With "." a URI arrives as
        // "./part.bin", which find() reduces to "part.bin".
        if (folder_.empty()) folder_ = ".";
    }
    ModelFiles(const ModelFiles&) = delete;
    ModelFiles& operator=(const ModelFiles&) = delete;

    const tinygltf::FsCallbacks& callbacks() const { return callbacks_; }
    // The folder URIs are relative to, as tinygltf's base folder.
    const std::string& folder() const { return folder_; }

    // `error` must be empty on entry, as the result is judged by it: a message left from before
    // would make a good read count as failed.
    static bool readWhole(const std::string& file, std::vector<unsigned char>& out, std::string& error) {
        std::ifstream in(file, std::ios::binary);
        if (in) out.assign(std::istreambuf_iterator<char>(in), {});
        if (!in || in.bad()) error = "cannot be read";
        return error.empty();
    }

private:
    // The file of a base folder and URI joined, or "" when it is no resource.
    std::string find(const std::string& joined) {
        // tinygltf's second try, the current folder, stays below the model's.
        if (folder_ != "." && joined.starts_with("./")) return "";
        // Works on the text alone, without touching the disk. "models/../shared/a.bin" becomes
        // "shared/a.bin" and is looked up; "models/../../a.bin" becomes "../a.bin" and is turned
        // away.
        const std::filesystem::path relative = std::filesystem::path(joined).lexically_normal();
        const std::string path = relative.generic_string();
        if (relative.is_absolute() || path.empty() || path == "." || path.starts_with("..")) return "";
        try {
            std::string file = context_.resource(path).string();
            // Remembered before it is returned, since the other two callbacks refuse a path that
            // is not in the set.
            found_.insert(file);
            return file;
        } catch (const FieldError&) {
            return "";
        }
    }

    FieldContext& context_;
    tinygltf::FsCallbacks callbacks_{};
    std::string folder_;
    std::set<std::string> found_;
};

// Pictures in a model are not used: the material of its renderer gives the
// texture. They are left undecoded.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Returning false would make tinygltf fail the whole load.
    return true;
}
}  // namespace

// Reads the model's bytes, has tinygltf parse them with ModelFiles serving the files it names, and
// flattens the scene's nodes into one mesh. Content that cannot be used ends in a MeshError naming
// the model, so no half-filled mesh is returned.
MeshPtr readGltfMesh(FieldContext& context, std::string path) {
    const std::string file = context.resource(path).string();
    std::vector<unsigned char> bytes;
    std::string error, warning;
    // tinygltf takes the length as an unsigned int, so a larger size would be cut short by the
    // cast below.
    if (ModelFiles::readWhole(file, bytes, error) && bytes.size() > std::numeric_limits<unsigned int>::max())
        error = "it is larger than 4 GiB";
    if (!error.empty())
        throw MeshError("model \"" + path + "\" is not a readable glTF file (" + error + ")");
    ModelFiles files(context, path);
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks(files.callbacks());
    loader.SetImageLoader(skipImage, nullptr);
    tinygltf::Model model;
    // The ending of the resolved file's name picks the parser, not its content.
    const bool binary = file.ends_with(".glb");
    const auto size = static_cast<unsigned int>(bytes.size());
    const bool read =
        binary ? loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(), size, files.folder())
               : loader.LoadASCIIFromString(&model, &error, &warning, reinterpret_cast<const char*>(bytes.data()),
                                            size, files.folder());
    if (!read) throw MeshError("model \"" + path + "\" is not a readable glTF file (" + error + ")");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = path;
    // The flattener keeps references to the model, the mesh and the name; mesh->name lives as long
    // as the mesh it fills.
    ModelFlattener flattener(model, *mesh, mesh->name);
    // A model that names no default scene shows its first one.
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (sceneIndex < static_cast<int>(model.scenes.size())) {
        for (int root : model.scenes[static_cast<size_t>(sceneIndex)].nodes) flattener.node(root, Mat4(1), 0);
    } else {
        // No scene: every node that is nobody's child is a root.
        std::vector<bool> isChild(model.nodes.size(), false);
        // Child numbers out of range are skipped here; node() throws on them when the walk reaches
        // their parent.
        for (const tinygltf::Node& n : model.nodes)
            for (int child : n.children)
                if (child >= 0 && child < static_cast<int>(isChild.size())) isChild[static_cast<size_t>(child)] = true;
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (!isChild[i]) flattener.node(static_cast<int>(i), Mat4(1), 0);
    }
    // A model without triangles passes and gives a mesh with no indices.
    if (mesh->indices.size() % 3 != 0) throw MeshError("model \"" + path + "\" has an incomplete triangle");
    return mesh;
}

}  // namespace bookar
