/*
 * Opens EGL's surfaceless display and creates an OpenGL context on it, turning each failed step
 * into a RenderError. The steps build on each other: initialise the display, choose the API,
 * create the context, make it current.
 */
#include "platform/render/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <string>

namespace bookar {

namespace {
// eglGetError also resets the stored error, so call this straight after the step that failed.
std::string eglProblem(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string("rendering: ") + what + " (EGL error " + code + ")";
}
}  // namespace

std::unique_ptr<GlContext> GlContext::create() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) throw RenderError("rendering: EGL cannot open platform displays");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        throw RenderError(eglProblem("no surfaceless EGL display"));
    // Owned from here on, so a throw below runs the destructor, which does nothing while there is
    // no context.
    std::unique_ptr<GlContext> made(new GlContext);
    made->display_ = display;
    // EGL's default API is OpenGL ES, so this has to come before the context is created.
    if (!eglBindAPI(EGL_OPENGL_API)) throw RenderError(eglProblem("EGL offers no desktop OpenGL"));
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    made->context_ = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (made->context_ == EGL_NO_CONTEXT) throw RenderError(eglProblem("no OpenGL 3.3 core context"));
    made->makeCurrent();
    return made;
}

GlContext::~GlContext() {
    if (context_) {
        // EGL puts off destroying a context that is still current, so it is released first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // The display stays initialised: EGL shares one per process, and other
    // contexts may still be using it.
}

void GlContext::makeCurrent() {
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
        throw RenderError(eglProblem("cannot make the OpenGL context current"));
}

}  // namespace bookar
