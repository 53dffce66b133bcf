#pragma once
// An off-screen OpenGL context: EGL on Mesa's surfaceless platform, so it
// needs no display and no window, on a GPU where one exists and on the
// llvmpipe software rasteriser where none does. Everything is drawn into
// framebuffer objects; the context has no window framebuffer.
#include <memory>
#include <stdexcept>

namespace bookar {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GlContext {
public:
    // A current OpenGL 3.3 core context; throws RenderError saying what the
    // machine lacks.
    static std::unique_ptr<GlContext> create();
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void makeCurrent();

private:
    GlContext() = default;
    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
};

}  // namespace bookar
