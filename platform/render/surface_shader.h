#pragma once
// The one shader every surface is drawn with: meshes lit or unlit, UI
// quads, glyphs and the AR background alike. Colour = material colour ×
// vertex colour × texture, then × the light that reaches it when lit.
#include "platform/base/math.h"
#include "platform/render/gl.h"

namespace bookar {

class SurfaceShader {
public:
    static constexpr int maxLights = 8;

    // Compiles and links; throws RenderError with the compiler's message.
    SurfaceShader();
    ~SurfaceShader();
    SurfaceShader(const SurfaceShader&) = delete;
    SurfaceShader& operator=(const SurfaceShader&) = delete;

    void use() const { glUseProgram(program_); }

    // A light as the shader takes it: `position.w` 0 for a directional
    // light (xyz the direction towards it), 1 for a point light.
    struct LightInput {
        Vec4 position;
        Vec3 color;  // colour × intensity
        float range;
    };

    // `eye`: the camera's position in the world.
    void setCamera(const Mat4& viewProjection, Vec3 eye = {0, 0, 0}) const;
    void setModel(const Mat4& model) const;
    // `uvRect` picks part of the texture (offset, size, in texture parts
    // from its top left); `bottomUp` for images whose first row is the
    // bottom one, as rendered images are.
    void setSurface(Color color, GLuint texture, Vec4 uvRect = {0, 0, 1, 1}, bool bottomUp = false) const;
    void setLights(bool lit, const LightInput* lights, int count, Vec3 ambient) const;

private:
    GLuint program_ = 0;
    GLint viewProjection_, model_, normalMatrix_, color_, textured_, texture_, uvRect_, bottomUp_, lit_, lightCount_,
        lightPosition_, lightColor_, lightRange_, ambient_, eye_;
};

}  // namespace bookar
