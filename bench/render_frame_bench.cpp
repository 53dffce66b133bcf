// Rendering on this machine's OpenGL (llvmpipe without a GPU): one frame of
// the SolarSystem scene, with its page tracked, at 1280 x 720, beside a bare
// OpenGL loop that draws the same meshes with the same shader, uniforms and
// textures in the same context, with none of the engine around it; the
// same frame run without drawing (a run without --frames-out); and a screen
// capture with its PNG encoding. Each drawn iteration ends with glFinish, so
// it measures the GPU's work, not its queue.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/bench_engine.h"
#include "host/app_components.h"
#include "host/run_command.h"
#include "platform/ar/ar_source.h"
#include "platform/ar/tracked_image.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/frame/render_system.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_resources.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/render/surface_shader.h"
#include "platform/services/screen_capture.h"

namespace bookar::bench {
namespace {

// The scene a second after start-up, its page tilted towards the camera.
struct SolarScene {
    explicit SolarScene(bool drawn) {
        EngineOptions options = optionsOver(data.path);
        options.contentFolders = {builtInContent()};
        options.clock = std::make_unique<ExactClock>(0.02);
        engine = std::make_unique<Engine>(std::move(options));
        addPlatformParts(*engine);
        registerAppComponents(engine->registry);
        engine->scenes.load("SolarSystem");
        engine->frame();
        engine->system<ARSource>().report("SolarSystem", TrackingState::Tracking, {0, -0.12f, 0.42f},
                                          Quat(0.9239f, -0.3827f, 0, 0));
        if (drawn) engine->system<RenderSystem>().drawFramesWhere([](int64_t) { return true; });
        for (int i = 0; i < 50; ++i) engine->frame();
    }
    TempFolder data;
    std::unique_ptr<Engine> engine;
};

void BM_SolarSystemFrameDrawn(benchmark::State& state) {
    SolarScene scene(true);
    if (!scene.engine->log.errors().empty()) state.SkipWithError("the scene logged errors");
    for (auto _ : state) {
        scene.engine->frame();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolarSystemFrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolarSystemFrameNotDrawn(benchmark::State& state) {
    SolarScene scene(false);
    for (auto _ : state) scene.engine->frame();
    if (scene.engine->system<RenderSystem>().contextMade()) state.SkipWithError("a frame was drawn");
}
BENCHMARK(BM_SolarSystemFrameNotDrawn)->Unit(benchmark::kMicrosecond);

// All that a frame that is not drawn spends on rendering: the renderer's
// two phases finding that no frame is wanted.
void BM_RenderPhasesNotDrawing(benchmark::State& state) {
    SolarScene scene(false);
    RenderSystem& renderer = scene.engine->system<RenderSystem>();
    for (auto _ : state) {
        renderer.run(Phase::Render);
        renderer.run(Phase::EndOfFrame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderPhasesNotDrawing);

// What the renderer drew, taken once from the scene as it stands: each
// draw's mesh, matrix, surface and lights.
struct BareDraw {
    MeshPtr mesh;
    Mat4 model;
    Color color;
    TexturePtr texture;
    bool lit, blended;
    std::vector<SurfaceShader::LightInput> lights;
};

void BM_BareGlSameMeshes(benchmark::State& state) {
    SolarScene scene(true);
    Engine& engine = *scene.engine;
    Camera* camera = mainCamera(engine.world);
    if (!camera) {
        state.SkipWithError("no main camera");
        return;
    }
    std::vector<Light*> lights;
    std::vector<BareDraw> draws;
    engine.world.forEachObject([&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        if (auto* light = object.getComponent<Light>(); light && light->enabled()) lights.push_back(light);
    });
    engine.world.forEachObject([&](GameObject& object) {
        auto* renderer = object.getComponent<Renderer>();
        if (!renderer || !renderer->mesh || !camera->draws(*renderer)) return;
        const Material* material = renderer->drawnMaterial();
        BareDraw draw{renderer->mesh, object.transform.localToWorld(), material ? material->color : Color{1, 1, 1, 1},
                      material ? material->mainTexture : nullptr, material ? material->lit : true,
                      material && material->transparent, {}};
        for (Light* light : lights)
            if (light->cullingMask.contains(object.layer) && draw.lights.size() < SurfaceShader::maxLights)
                draw.lights.push_back({Vec4(light->transform().position(), 1),
                                       Vec3(light->color.r, light->color.g, light->color.b) * light->intensity,
                                       light->range});
        draws.push_back(std::move(draw));
    });
    // The AR camera's background: the table over the whole view, then the
    // tracked page, as the renderer draws them.
    const MeshPtr quad = primitiveMesh("quad");
    std::vector<BareDraw> background;
    background.push_back({quad, glm::scale(Mat4(1), Vec3(2, 2, 1)), {0.46f, 0.38f, 0.30f, 1}, nullptr, false, false, {}});
    engine.world.forEachObject([&](GameObject& object) {
        const auto* image = object.getComponent<ARTrackedImage>();
        if (!image || !object.activeInHierarchy()) return;
        const TexturePtr picture = loadTexture(engine.content, "TriggerPages/SolarSystem");
        Mat4 model = glm::translate(Mat4(1), object.transform.position()) * glm::mat4_cast(object.transform.rotation());
        model = glm::rotate(model, glm::radians(90.0f), Vec3(1, 0, 0));
        model = glm::scale(model, Vec3(0.21f, 0.21f * static_cast<float>(picture->height) / static_cast<float>(picture->width), 1));
        background.push_back({quad, model, {1, 1, 1, 1}, picture, false, false, {}});
    });
    const int width = 1280, height = 720;
    SurfaceShader shader;
    GpuResources gpu;
    GpuTarget target = makeTarget(width, height, 24);
    const Mat4 viewProjection =
        camera->projectionMatrix(static_cast<float>(width) / height) * camera->worldToCameraMatrix();
    const Vec3 eye = camera->transform().position();
    auto drawAll = [&](const std::vector<BareDraw>& list) {
        for (const BareDraw& draw : list) {
            if (draw.blended) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            shader.setLights(draw.lit, draw.lights.data(), static_cast<int>(draw.lights.size()), {0.2f, 0.2f, 0.2f});
            shader.setSurface(draw.color, draw.texture ? gpu.texture(draw.texture) : 0);
            shader.setModel(draw.model);
            const GpuResources::MeshBuffers& buffers = gpu.mesh(draw.mesh);
            glBindVertexArray(buffers.vertexArray);
            glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
        }
    };
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, width, height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        shader.use();
        glDisable(GL_DEPTH_TEST);
        shader.setCamera(Mat4(1));
        drawAll({background.begin(), background.begin() + 1});
        shader.setCamera(viewProjection, eye);
        drawAll({background.begin() + 1, background.end()});
        glEnable(GL_DEPTH_TEST);
        drawAll(draws);
        glFinish();
    }
    freeTarget(target);
    state.counters["draws"] = static_cast<double>(draws.size());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareGlSameMeshes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureAndPngEncode(benchmark::State& state) {
    SolarScene scene(true);
    RenderSystem& renderer = scene.engine->system<RenderSystem>();
    renderer.captureScreen();
    size_t bytes = 0;
    for (auto _ : state) {
        // The capture of a frame already drawn reads it back; it draws nothing.
        const ScreenImage& screen = renderer.captureScreen();
        bytes = encodeRgbPng(screen, "bench.png").size();
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CaptureAndPngEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bookar::bench

BENCHMARK_MAIN();
