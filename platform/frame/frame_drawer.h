#pragma once
// Draws one frame with the current GPU context: the cameras' views, then the
// UI widgets, into the screen's framebuffer. Owns what the GPU holds for it.
// Its lists are kept between frames, so a frame allocates nothing once the
// scene's resources are on the GPU.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/render/gpu_resources.h"
#include "platform/render/surface_shader.h"
#include "platform/text/text_raster.h"

namespace bookar {

class Camera;
class ParticleSystem;
class GuiDrawList;
struct GuiDrawItem;
struct CameraImage;
class ContentIndex;
class DialogScreen;
struct Screen;
class GameObject;
class Label;
class Light;
class Log;
class Renderer;
class World;

class FrameDrawer {
public:
    FrameDrawer(World& world, const ContentIndex& content, Log& log);
    ~FrameDrawer();

    void resize(int width, int height);
    // `cameraImage`: the device camera's current frame, or null.
    void draw(const CameraImage* cameraImage);
    // The immediate-mode GUI's items over the screen as it was drawn.
    void drawGui(const GuiDrawList& list);
    // The native dialogs over everything, as the display shows them
    // (dialog_drawing.cpp); `seconds` turns the progress spinner.
    void drawDialogs(const DialogScreen& dialogs, const Screen& screen, float seconds);
    GLuint screenFramebuffer() const { return screen_.framebuffer; }
    GpuResources& gpu() { return gpu_; }
    const SurfaceShader& shader() const { return shader_; }

private:
    struct Drawn {
        Renderer* renderer;
        float distance;  // from the camera, for the blended ones
    };
    void collect();
    void drawCamera(Camera& camera);
    void drawBackground(const Mat4& viewProjection, Vec3 eye, float aspect);
    // The camera frame as a texture, uploaded once per frame of the camera.
    GLuint cameraTexture();
    void drawRenderer(Renderer& renderer);
    // Each live particle as a square of its size and colour facing the camera.
    void drawParticles(const Camera& camera);
    // The labels that stand in the world, on a dark plate each.
    void drawWorldLabels(const Camera& camera, Vec3 eye);
    void drawCanvas();
    void drawWidget(GameObject& object);
    void drawQuad(const Mat4& model, Color color, const TexturePtr& texture, Vec4 uvRect = {0, 0, 1, 1});
    void drawQuad(const Mat4& model, Color color, GLuint texture, Vec4 uvRect, bool bottomUp);
    struct Page {
        TexturePtr picture;  // null: a white sheet
        float width;         // metres
    };
    const Page& page(const std::string& name);
    TexturePtr atlasTexture(const std::string& file);
    TexturePtr labelTexture(const Label& label);
    void beginOverlay();
    void endOverlay();
    // A quad whose corners are given in screen pixels, top left origin.
    // `uvRect`: the part of the texture shown (x, y, width, height, top left origin).
    void drawOnScreen(const std::array<Vec2, 4>& corners, Color color, const TexturePtr& texture,
                      Vec4 uvRect = {0, 0, 1, 1});
    void drawGuiText(const GuiDrawItem& item);
    // One line in its box, left or centred, cut to the box.
    void drawDialogText(const std::string& text, float size, const Rect& box, Color colour, bool centred);

    World& world_;
    const ContentIndex& content_;
    Log& log_;
    SurfaceShader shader_;
    GpuResources gpu_;
    GpuTarget screen_;
    MeshPtr quad_;
    TextRaster text_;
    int width_ = 0, height_ = 0;
    const CameraImage* cameraImage_ = nullptr;
    GLuint cameraTexture_ = 0;
    int64_t cameraTextureFrame_ = -1;

    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<Drawn> blended_;
    std::vector<GameObject*> widgets_;
    std::vector<Label*> worldLabels_;
    std::vector<SurfaceShader::LightInput> lightInputs_;
    std::map<std::string, Page, std::less<>> pages_;
    std::map<std::string, TexturePtr, std::less<>> atlases_;
    struct LabelTexture {
        std::string text;
        int fontSize = 0;
        float wrapWidth = 0;  // GUI text: the width it was wrapped to, 0 for none
        TexturePtr texture;
        bool usedInFrame = false;
    };
    std::map<const Label*, LabelTexture> labels_;
    std::map<std::string, LabelTexture, std::less<>> guiTexts_;
    std::map<std::string, TexturePtr> dialogTexts_;  // "SIZE|TEXT", while dialogs are up
};

}  // namespace bookar
