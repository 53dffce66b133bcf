/*
 * Builds the GLSL program and feeds its uniforms. The constructor compiles both stages, links
 * them, looks up each uniform's location once and leaves the program in use. The setters write to
 * whichever program is current, so use() must come before them once another program was bound.
 * Values stay in the program between draws: camera, model, surface and lights each hold until set
 * again.
 */
#include "platform/render/surface_shader.h"

#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/render/gl_context.h"

namespace bookar {

namespace {
// The locations are fixed here, so vertex arrays must supply position at 0, normal at 1, colour at
// 3 and texture coordinates at 4. Position and normal go on in world space, where the lighting is
// worked out.
const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// maxLights must match the constant in the header, which caps the count sent. Images stored top
// row first need v turned over: v = 1 reads row 0. A point light fades by (1 - d²/r²)²: at half
// its range that is 0.75² = 0.5625, and from the range on it is 0. Light scales only the colour,
// not the alpha.
const char* fragmentSource = R"(#version 330 core
const int maxLights = 8;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform vec4 uUvRect;
uniform bool uBottomUp;
uniform bool uLit;
uniform int uLightCount;
uniform vec4 uLightPosition[maxLights];
uniform vec3 uLightColor[maxLights];
uniform float uLightRange[maxLights];
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec4 color = uColor * vColor;
    if (uTextured) {
        vec2 st = vec2(vUv.x, uBottomUp ? vUv.y : 1.0 - vUv.y);
        color *= texture(uTexture, uUvRect.xy + st * uUvRect.zw);
    }
    if (uLit) {
        // Both faces are lit as the one the camera sees, whatever the
        // triangles' winding.
        vec3 n = normalize(vNormal);
        if (dot(n, uEye - vWorld) < 0.0) n = -n;
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) {
            vec3 toLight = uLightPosition[i].xyz;
            float fade = 1.0;
            if (uLightPosition[i].w > 0.5) {
                toLight -= vWorld;
                float reach = clamp(1.0 - dot(toLight, toLight) / (uLightRange[i] * uLightRange[i]), 0.0, 1.0);
                fade = reach * reach;
            }
            light += uLightColor[i] * max(dot(n, normalize(toLight)), 0.0) * fade;
        }
        color.rgb *= light;
    }
    fragColor = color;
}
)";

// Returns a shader that the caller must delete. On failure the log is read before the shader is
// deleted, since it goes with it.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw RenderError(std::string("rendering: the surface shader does not compile: ") + log);
    }
    return shader;
}
}  // namespace

SurfaceShader::SurfaceShader() {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // The attached shaders are only marked here; GL keeps them until the program itself is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        // A constructor that throws gets no destructor call, so the program must be deleted here.
        glDeleteProgram(program_);
        throw RenderError(std::string("rendering: the surface shader does not link: ") + log);
    }
    // A uniform that the linker dropped gives -1, which the glUniform calls ignore.
    auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
    viewProjection_ = at("uViewProjection");
    model_ = at("uModel");
    normalMatrix_ = at("uNormalMatrix");
    color_ = at("uColor");
    textured_ = at("uTextured");
    texture_ = at("uTexture");
    uvRect_ = at("uUvRect");
    bottomUp_ = at("uBottomUp");
    lit_ = at("uLit");
    lightCount_ = at("uLightCount");
    lightPosition_ = at("uLightPosition");
    lightColor_ = at("uLightColor");
    lightRange_ = at("uLightRange");
    ambient_ = at("uAmbient");
    eye_ = at("uEye");
    // glUniform writes to the current program, so this must come before the sampler is set. The
    // sampler stays on unit 0, the unit setSurface binds to.
    use();
    glUniform1i(texture_, 0);
}

SurfaceShader::~SurfaceShader() { glDeleteProgram(program_); }

void SurfaceShader::setCamera(const Mat4& viewProjection, Vec3 eye) const {
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(eye_, eye.x, eye.y, eye.z);
}

void SurfaceShader::setModel(const Mat4& model) const {
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(model));
    // The inverse transpose keeps normals at right angles to a surface scaled unevenly: a scale of
    // 2 along x multiplies a normal's x by 0.5. The fragment stage restores the length. The
    // model's 3 × 3 part must be invertible, so no axis may have scale 0.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normal));
}

void SurfaceShader::setSurface(Color color, GLuint texture, Vec4 uvRect, bool bottomUp) const {
    glUniform4f(color_, color.r, color.g, color.b, color.a);
    // Texture 0 means none: the fragment stage then skips sampling and uses the plain colour.
    glUniform1i(textured_, texture != 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(uvRect_, uvRect.x, uvRect.y, uvRect.z, uvRect.w);
    glUniform1i(bottomUp_, bottomUp);
}

void SurfaceShader::setLights(bool lit, const LightInput* lights, int count, Vec3 ambient) const {
    glUniform1i(lit_, lit);
    // The old light values stay in the program but are not read while unlit, so `lights` may be
    // null in that case.
    if (!lit) return;
    // Lights beyond the limit are dropped from the end: of 10, the last two have no effect, so the
    // caller's order decides which count.
    if (count > maxLights) count = maxLights;
    glUniform1i(lightCount_, count);
    glUniform3f(ambient_, ambient.x, ambient.y, ambient.z);
    for (int i = 0; i < count; ++i) {
        // Elements of a uniform array have consecutive locations, so element i is at the first one
        // plus i.
        glUniform4fv(lightPosition_ + i, 1, glm::value_ptr(lights[i].position));
        glUniform3fv(lightColor_ + i, 1, glm::value_ptr(lights[i].color));
        glUniform1f(lightRange_ + i, lights[i].range);
    }
}

}  // namespace bookar
