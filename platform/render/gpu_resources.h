#pragma once
// What the GPU holds for the engine's meshes, textures and render textures,
// made on first use and kept while their owners live. Needs the renderer's
// context to be current for every call, destruction included.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/gl.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace bookar {

// A framebuffer with a colour texture and, when asked for, a depth buffer.
struct GpuTarget {
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
    uint64_t releases = 0;  // the render texture's count when this was made
};

// Makes the framebuffer; throws RenderError when the GPU refuses it.
GpuTarget makeTarget(int width, int height, int depthBits);
void freeTarget(GpuTarget& target);

class GpuResources {
public:
    GpuResources() = default;
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    struct MeshBuffers {
        GLuint vertexArray = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        uint64_t revision = 0;  // the mesh's revision its arrays were uploaded at
    };
    // The mesh's buffers, uploaded again when the mesh changed since.
    const MeshBuffers& mesh(const MeshPtr& mesh);
    // The texture to sample: a picture's upload, or a render texture's colour.
    GLuint texture(const TexturePtr& texture);
    // A render texture's framebuffer, made again after a release.
    const GpuTarget& target(const RenderTexturePtr& texture);
    // Frees what belongs to owners that are gone.
    void sweep();

private:
    template <class Owner, class Held>
    struct Entry {
        std::weak_ptr<const Owner> owner;
        Held held;
    };
    std::unordered_map<const Mesh*, Entry<Mesh, MeshBuffers>> meshes_;
    std::unordered_map<const Texture*, Entry<Texture, GLuint>> textures_;
    std::unordered_map<const Texture*, Entry<Texture, GpuTarget>> targets_;
};

}  // namespace bookar
