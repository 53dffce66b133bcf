/*
 * Keeps GPU copies of meshes, pictures and render textures in three maps keyed by the owner's
 * address, with a weak reference beside the GL names in every entry. A lookup first drops an entry
 * whose owner has died, then makes what is missing, so GL objects appear on first request. Render
 * textures asked for through texture are handed on to target, so both share one entry. A lookup
 * notices only the address it is asked for, so sweep has to run for other dead owners' objects to
 * be freed before destruction.
 */
#include "platform/render/gpu_resources.h"

#include <cstddef>

#include "platform/render/gl_context.h"

namespace bookar {

namespace {
// The names are not reset to 0, so the entry holding them must go straight after, as the callers
// ensure by erasing it or being destroyed.
void freeMesh(GpuResources::MeshBuffers& buffers) {
    glDeleteVertexArrays(1, &buffers.vertexArray);
    glDeleteBuffers(1, &buffers.vertices);
    glDeleteBuffers(1, &buffers.indices);
}

// Fills the buffers with the mesh's arrays as they are now; `usage` tells
// the driver whether they are likely to change again.
void fillBuffers(GpuResources::MeshBuffers& buffers, const Mesh& mesh, GLenum usage) {
    // The vertex array records the element buffer bound while it is current, so it has to be bound
    // before the index buffer below.
    glBindVertexArray(buffers.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), usage);
    // Unbinding keeps a later element buffer binding from replacing the one just recorded.
    glBindVertexArray(0);
    buffers.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // Storing the revision is what stops the next lookup from filling the buffers again.
    buffers.revision = mesh.revision;
}

GpuResources::MeshBuffers upload(const Mesh& mesh) {
    GpuResources::MeshBuffers buffers;
    glGenVertexArrays(1, &buffers.vertexArray);
    glGenBuffers(1, &buffers.vertices);
    glGenBuffers(1, &buffers.indices);
    fillBuffers(buffers, mesh, GL_STATIC_DRAW);
    glBindVertexArray(buffers.vertexArray);
    // glVertexAttribPointer ties an attribute to the buffer bound to GL_ARRAY_BUFFER at that
    // moment. Refills keep the same buffer names, so the layout is set once and stays good.
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    struct Attribute {
        GLint size;
        size_t offset;
    };
    // The place in this list is the attribute location: 0 position, 1 normal, 2 tangent, 3 colour,
    // 4 uv. Shaders have to use the same numbers, and the loop's count has to match the list.
    const Attribute attributes[] = {{3, offsetof(Vertex, position)}, {3, offsetof(Vertex, normal)},
                                    {4, offsetof(Vertex, tangent)},  {4, offsetof(Vertex, color)},
                                    {2, offsetof(Vertex, uv)}};
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(attributes[i].offset));
    }
    glBindVertexArray(0);
    return buffers;
}

GLuint uploadPicture(const Texture& texture) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Four bytes per texel: a 2x2 texture needs exactly 16, and any other length counts as missing
    // pixels.
    const bool whole = texture.pixels.size() == static_cast<size_t>(texture.width) * texture.height * 4;
    // A texture without its pixels shows as one white texel rather than
    // reading past its end.
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, whole ? texture.width : 1, whole ? texture.height : 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, whole ? texture.pixels.data() : white);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // u wraps round, so the two ends of a picture blend at a seam, while v clamps so that the top
    // and bottom rows do not.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// Frees before erasing, because the held names live inside the entry, and goes on from the
// iterator erase returns, since the erased one is no longer valid.
template <class Map, class Free>
void sweepMap(Map& map, Free free) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.owner.expired()) {
            free(it->second.held);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

// Leaves framebuffer 0 bound whatever was bound before, so a caller has to bind the target it
// wants to draw into afterwards.
GpuTarget makeTarget(int width, int height, int depthBits) {
    GpuTarget target;
    target.width = width;
    target.height = height;
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glGenTextures(1, &target.colour);
    glBindTexture(GL_TEXTURE_2D, target.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has no mipmaps and GL's default minifying filter needs them, so without this
    // line it could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colour, 0);
    // Zero or less gives no depth buffer, 1 to 16 gives 16 bits and anything above gives 24, so a
    // request for 32 also gets 24.
    if (depthBits > 0) {
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, width,
                              height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    // The check applies to the bound framebuffer, so it comes before the unbinding.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        freeTarget(target);
        throw RenderError("rendering: the GPU cannot draw into a " + std::to_string(width) + "x" +
                          std::to_string(height) + " image");
    }
    return target;
}

// GL ignores the name 0, so a target without a depth buffer needs no special case, and the reset
// to zeros makes a second call do nothing.
void freeTarget(GpuTarget& target) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.colour);
    glDeleteRenderbuffers(1, &target.depth);
    target = GpuTarget{};
}

GpuResources::~GpuResources() {
    for (auto& [key, entry] : meshes_) freeMesh(entry.held);
    for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.held);
    for (auto& [key, entry] : targets_) freeTarget(entry.held);
}

// The returned reference survives other entries being added, since unordered_map does not move its
// elements, but ends when a sweep or later lookup erases this entry.
const GpuResources::MeshBuffers& GpuResources::mesh(const MeshPtr& mesh) {
    auto found = meshes_.find(mesh.get());
    // An address reused by a new mesh after the old one died is a new mesh.
    if (found != meshes_.end() && found->second.owner.expired()) {
        freeMesh(found->second.held);
        meshes_.erase(found);
        found = meshes_.end();
    }
    if (found == meshes_.end())
        return meshes_.emplace(mesh.get(), Entry<Mesh, MeshBuffers>{mesh, upload(*mesh)}).first->second.held;
    MeshBuffers& buffers = found->second.held;
    // With revision 2 stored and 3 on the mesh, the same buffers are filled again and indexCount
    // follows the new size.
    if (buffers.revision != mesh->revision) fillBuffers(buffers, *mesh, GL_DYNAMIC_DRAW);
    return buffers;
}

GLuint GpuResources::texture(const TexturePtr& texture) {
    // The flag alone decides the downcast, so it must be set only on objects that really are a
    // RenderTexture.
    if (texture->renderTarget)
        return target(std::const_pointer_cast<RenderTexture>(std::static_pointer_cast<const RenderTexture>(texture)))
            .colour;
    auto found = textures_.find(texture.get());
    if (found != textures_.end() && found->second.owner.expired()) {
        glDeleteTextures(1, &found->second.held);
        textures_.erase(found);
        found = textures_.end();
    }
    if (found == textures_.end())
        found = textures_.emplace(texture.get(), Entry<Texture, GLuint>{texture, uploadPicture(*texture)}).first;
    return found->second.held;
}

const GpuTarget& GpuResources::target(const RenderTexturePtr& texture) {
    auto found = targets_.find(texture.get());
    if (found != targets_.end() && (found->second.owner.expired() || found->second.held.releases != texture->releases)) {
        // The old entry goes before the new target is made, so if makeTarget throws, the map holds
        // no freed names and the next call tries again.
        freeTarget(found->second.held);
        targets_.erase(found);
        found = targets_.end();
    }
    if (found == targets_.end()) {
        // GpuTarget has no destructor that frees its names, so copying it into the map leaves them
        // intact for the entry to own.
        GpuTarget made = makeTarget(texture->width, texture->height, texture->depthBits);
        made.releases = texture->releases;
        found = targets_.emplace(texture.get(), Entry<Texture, GpuTarget>{texture, made}).first;
    }
    return found->second.held;
}

void GpuResources::sweep() {
    sweepMap(meshes_, freeMesh);
    sweepMap(textures_, [](GLuint& name) { glDeleteTextures(1, &name); });
    sweepMap(targets_, freeTarget);
}

}  // namespace bookar
