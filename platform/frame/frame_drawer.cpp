/*
 * Draws one frame of the world with OpenGL into an off-screen target. A draw first gathers the
 * active objects' enabled cameras, renderers, lights, particles and widgets, then runs each camera
 * over them, and lays the screen widgets on top. GUI items, and other flat drawing made between
 * beginOverlay and endOverlay, go over whatever that target already holds. Quads and meshes share
 * one shader whose camera, lights, surface and model stay set between calls, so each pass sets
 * what it needs before it draws. Pictures made from text are cached and dropped once a frame goes
 * by without using them; page and atlas pictures are kept.
 */
#include "platform/frame/frame_drawer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/ar/ar_camera_manager.h"
#include "platform/ar/camera_crop.h"
#include "platform/ar/camera_image.h"
#include "platform/ar/tracked_image.h"
#include "platform/ar/tracked_image_manager.h"
#include "platform/base/log.h"
#include "platform/core/content.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/gui/gui_draw_list.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/gl_context.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"
#include "platform/render/table_texture.h"
#include "platform/render/texture_file.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture_widget.h"

namespace bookar {

namespace {
// A page the library gives no picture is a white sheet about this wide.
constexpr float defaultPageWidth = 0.21f;
// Reaches the shader only with lit surfaces, so one that no light reaches still shows a fifth of
// its colour instead of black.
constexpr Vec3 ambientLight{0.2f, 0.2f, 0.2f};
// Used when neither a style nor a font gives a size.
constexpr int defaultFontSize = 24;

Mat4 modelMatrix(const Transform& transform) { return transform.localToWorld(); }

// Cached pictures not used in a frame are dropped at its end.
template <class Map>
void dropUnused(Map& map) {
    // A kept entry has its flag cleared here, so it must be marked again in the next frame to
    // survive that frame's pass. The iterator moves on by hand because erase already returns the
    // entry after the removed one.
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.usedInFrame) {
            it->second.usedInFrame = false;
            ++it;
        } else {
            it = map.erase(it);
        }
    }
}

// What a renderer draws: its own mesh, else the one code builds in its
// object's mesh filter.
MeshPtr meshOf(const Renderer& renderer) {
    if (renderer.mesh) return renderer.mesh;
    const auto* filter = renderer.getComponent<MeshFilter>();
    // Null when the object has neither; drawCamera leaves such renderers out before drawRenderer
    // asks for the buffers of the mesh.
    return filter ? filter->mesh : nullptr;
}
}  // namespace

FrameDrawer::FrameDrawer(World& world, const ContentIndex& content, Log& log)
    : world_(world), content_(content), log_(log), quad_(primitiveMesh("quad")) {}

// Frees GL names, so the context they were made in must still be current. Without any camera
// picture the texture name is 0, which glDeleteTextures ignores.
FrameDrawer::~FrameDrawer() {
    freeTarget(screen_);
    glDeleteTextures(1, &cameraTexture_);
}

void FrameDrawer::resize(int width, int height) {
    // The framebuffer is part of the test so that a drawer without a target builds one whatever
    // its stored size says. An unchanged size keeps the target and its contents.
    if (width == width_ && height == height_ && screen_.framebuffer) return;
    freeTarget(screen_);
    screen_ = makeTarget(width, height, 24);
    width_ = width;
    height_ = height;
}

// Rebuilds the lists from nothing for each draw, so the raw pointers in them are not carried over
// to a frame in which their components may be gone.
void FrameDrawer::collect() {
    cameras_.clear();
    renderers_.clear();
    lights_.clear();
    particleSystems_.clear();
    widgets_.clear();
    worldLabels_.clear();
    world_.forEachObject([this](GameObject& object) {
        // The walk also visits inactive objects, so they are turned away here; their children are
        // visited in their own right.
        if (!object.activeInHierarchy()) return;
        bool widget = false;
        for (const auto& component : object.components()) {
            Component* c = component.get();
            if (!c->enabled()) continue;
            if (auto* camera = dynamic_cast<Camera*>(c))
                cameras_.push_back(camera);
            else if (auto* renderer = dynamic_cast<Renderer*>(c))
                renderers_.push_back(renderer);
            else if (auto* light = dynamic_cast<Light*>(c))
                lights_.push_back(light);
            else if (auto* particles = dynamic_cast<ParticleSystem*>(c))
                particleSystems_.push_back(particles);
            else if (auto* label = dynamic_cast<Label*>(c)) {
                // A label with a world pixel size is part of the 3D scene and is drawn by each
                // camera that sees its layer; the others are screen widgets, drawn once per frame
                // after the cameras.
                if (label->worldPixelSize > 0)
                    worldLabels_.push_back(label);
                else
                    widget = true;
            } else if (dynamic_cast<Sprite*>(c) || dynamic_cast<TextureWidget*>(c))
                widget = true;
        }
        // Added once however many widget components the object has, since drawWidget walks all its
        // components itself. Adding it per component would draw it several times over.
        if (widget) widgets_.push_back(&object);
    });
    // Lower depth first; equal depths keep scene order.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void FrameDrawer::draw(const CameraImage* cameraImage) {
    // Accepts a picture only if its buffer holds exactly three bytes per pixel, since the upload
    // in cameraTexture reads that many: 640 by 480 needs 921600. The cast comes before the
    // product, so large sizes do not overflow an int. A refused picture counts as none, and the
    // table is drawn instead.
    cameraImage_ = cameraImage && cameraImage->frame >= 0 && cameraImage->width > 0 && cameraImage->height > 0 &&
                           cameraImage->rgb.size() == static_cast<size_t>(cameraImage->width) * cameraImage->height * 3
                       ? cameraImage
                       : nullptr;
    // Must come before the cameras run, as it fills the lists that they and drawCanvas read.
    collect();
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    glViewport(0, 0, width_, height_);
    // glClear obeys the scissor box, so a box left on from earlier drawing would leave part of the
    // old frame standing.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    shader_.use();
    for (Camera* camera : cameras_) {
        // A render error ends only the camera it came from; the cameras after it and the canvas
        // are still drawn.
        try {
            drawCamera(*camera);
        } catch (const RenderError& e) {
            log_.error(e.what());
        }
    }
    drawCanvas();
    // Runs after both users of labelTexture, the cameras' world labels and the canvas. Any
    // earlier, labels not yet drawn in this frame would count as unused and be made again every
    // time.
    dropUnused(labels_);
    gpu_.sweep();
}

void FrameDrawer::drawCamera(Camera& camera) {
    int targetWidth = width_, targetHeight = height_;
    if (camera.targetTexture) {
        // A camera with a target texture takes its size from that target, not from the screen, and
        // the rectangle below is cut to it.
        const GpuTarget& target = gpu_.target(camera.targetTexture);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        targetWidth = target.width;
        targetHeight = target.height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    }
    // The camera's rectangle, cut to its target.
    const Rect r = camera.pixelRect();
    // Clamps before converting, so a value far outside the target never meets an int it does not
    // fit. A rectangle from -100 to 400 on a target 300 wide becomes 0 to 300.
    const auto cut = [](float v, int limit) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit))); };
    const int x0 = cut(r.x, targetWidth), y0 = cut(r.y, targetHeight);
    const int x1 = cut(r.x + r.width, targetWidth), y1 = cut(r.y + r.height, targetHeight);
    // Nothing of the rectangle lies on the target: no clear, no drawing, and no division by zero
    // in the aspect below.
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // The viewport does not limit glClear; the scissor box does. Without it, a camera covering
    // half the screen would wipe what earlier cameras drew in the other half.
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    const Color background = camera.backgroundColor;
    glClearColor(background.r, background.g, background.b, background.a);
    // glClear leaves the depth buffer alone while depth writes are off, so they are switched on
    // first.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        // Both fill with the background colour; no sky is drawn.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    // Taken from the cut rectangle, the area really drawn to, so that shapes keep their
    // proportions in it.
    const float aspect = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);
    const Mat4 view = camera.worldToCameraMatrix();
    const Mat4 viewProjection = camera.projectionMatrix(aspect) * view;
    const Vec3 eye = camera.transform().position();
    shader_.setCamera(viewProjection, eye);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Comes after the clear and before the renderers, which then cover it, as it writes no depth.
    if (camera.getComponent<ARCameraManager>()) drawBackground(viewProjection, eye, aspect);

    blended_.clear();
    for (Renderer* renderer : renderers_) {
        if (!meshOf(*renderer) || !camera.draws(*renderer)) continue;
        const Material* material = renderer->drawnMaterial();
        // A renderer without a material counts as opaque. Opaque ones are drawn at once, while
        // depth is written; transparent ones wait until all of those are down.
        if (material && material->transparent) {
            const Vec3 inView = Vec3(view * Vec4(renderer->transform().position(), 1));
            blended_.push_back({renderer, inView.z});
        } else {
            drawRenderer(*renderer);
        }
    }
    // Far to near, so that nearer blended surfaces cover farther ones.
    std::stable_sort(blended_.begin(), blended_.end(),
                     [](const Drawn& a, const Drawn& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // From here on surfaces are tested against the opaque depth but write none, so a see-through
    // surface does not cut away blended ones, labels or particles drawn after it.
    glDepthMask(GL_FALSE);
    for (const Drawn& drawn : blended_) drawRenderer(*drawn.renderer);
    drawWorldLabels(camera, eye);
    drawParticles(camera);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void FrameDrawer::drawBackground(const Mat4& viewProjection, Vec3 eye, float aspect) {
    shader_.setLights(false, nullptr, 0, {});
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    // The whole viewport: the camera's picture, cut to the viewport's aspect,
    // else the table.
    shader_.setCamera(Mat4(1));
    // With the identity camera, the unit quad scaled by two spans -1 to 1 in clip space on both
    // axes, which is the whole viewport.
    const Mat4 viewport = glm::scale(Mat4(1), Vec3(2, 2, 1));
    if (cameraImage_)
        drawQuad(viewport, {1, 1, 1, 1}, cameraTexture(), filledPart(cameraImage_->width, cameraImage_->height, aspect),
                 false);
    else
        drawQuad(viewport, {1, 1, 1, 1}, tableTexture());
    // The identity camera served the backdrop alone; the pages below and the renderers drawn after
    // this method need the real one.
    shader_.setCamera(viewProjection, eye);
    if (!cameraImage_) {
        // Each page the tracking sees lies flat in its object's XZ plane,
        // its top towards the object's forward axis, as large as the rig's
        // scale makes it.
        world_.forEachObject([&](GameObject& object) {
            if (!object.activeInHierarchy()) return;
            const auto* image = object.getComponent<ARTrackedImage>();
            if (!image || image->trackingState == TrackingState::None) return;
            const Page& shown = page(image->referenceImageName);
            // The height follows the picture's proportions: 0.2 wide with a picture of 1000 by
            // 1500 gives 0.3. Without a picture the page is a square.
            const float height = shown.picture && shown.picture->width > 0
                                     ? shown.width * static_cast<float>(shown.picture->height) /
                                           static_cast<float>(shown.picture->width)
                                     : shown.width;
            Mat4 model = object.transform.localToWorld();
            model = glm::rotate(model, glm::radians(90.0f), Vec3(1, 0, 0));
            model = glm::scale(model, Vec3(shown.width, height, 1));
            drawQuad(model, {1, 1, 1, 1}, shown.picture);
        });
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Needs an accepted picture in cameraImage_. The GL texture is made on first use and then kept,
// with its contents replaced when the frame number changes; several AR cameras in one draw share a
// single upload.
GLuint FrameDrawer::cameraTexture() {
    if (!cameraTexture_) {
        glGenTextures(1, &cameraTexture_);
        glBindTexture(GL_TEXTURE_2D, cameraTexture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (cameraTextureFrame_ != cameraImage_->frame) {
        glBindTexture(GL_TEXTURE_2D, cameraTexture_);
        // Rows are packed without padding. At the default alignment of 4, a row 641 pixels wide,
        // 1923 bytes, would be read as 1924 and the picture would slant.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, cameraImage_->width, cameraImage_->height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     cameraImage_->rgb.data());
        cameraTextureFrame_ = cameraImage_->frame;
    }
    return cameraTexture_;
}

void FrameDrawer::drawParticles(const Camera& camera) {
    shader_.setLights(false, nullptr, 0, {});
    // The camera's own rotation turns each quad parallel to the image plane, so particles face the
    // viewer whatever way their system is turned.
    const Mat4 facing = glm::mat4_cast(camera.transform().rotation());
    for (const ParticleSystem* system : particleSystems_) {
        if (!camera.cullingMask.contains(system->gameObject().layer)) continue;
        for (const Particle& particle : system->particles())
            drawQuad(glm::scale(glm::translate(Mat4(1), particle.position) * facing, Vec3(particle.size)),
                     particle.color, TexturePtr());
    }
}

void FrameDrawer::drawWorldLabels(const Camera& camera, Vec3 eye) {
    shader_.setLights(false, nullptr, 0, {});
    for (Label* label : worldLabels_) {
        // Empty text is skipped before labelTexture, so no picture is made for it and an old one
        // falls out of the cache.
        if (label->text.empty() || !camera.cullingMask.contains(label->gameObject().layer)) continue;
        TexturePtr texture = labelTexture(*label);
        const Transform& transform = label->transform();
        const float ps = label->worldPixelSize;
        const Vec2 size(static_cast<float>(texture->width) * ps, static_cast<float>(texture->height) * ps);
        // The quad's face is its -Z side; seen from +Z (as a billboard facing
        // the camera is) the text is laid the other way, so that it reads
        // left to right all the same.
        const bool fromBehind = glm::dot(transform.forward(), eye - transform.position()) > 0;
        const Mat4 model = modelMatrix(transform) * glm::scale(Mat4(1), Vec3(fromBehind ? -1.0f : 1.0f, 1, 1));
        // The backing panel is wider than the text by two margins and higher by one. Text of 0.2
        // by 0.04 has a margin of 0.012 and a panel of 0.224 by 0.052. Panel and text share one
        // plane, so drawing order and the less-or-equal depth test put the text on top.
        const float margin = 0.3f * size.y;
        drawQuad(glm::scale(model, Vec3(size.x + 2 * margin, size.y + margin, 1)), {0.05f, 0.06f, 0.12f, 0.6f},
                 TexturePtr());
        drawQuad(glm::scale(model, Vec3(size, 1)), {1, 1, 1, 1}, texture);
    }
}

void FrameDrawer::drawRenderer(Renderer& renderer) {
    const Material* material = renderer.drawnMaterial();
    const Color color = material ? material->color : Color{1, 1, 1, 1};
    const bool lit = material ? material->lit : true;
    TexturePtr texture = material ? material->mainTexture : nullptr;
    if (lit) {
        lightInputs_.clear();
        const int layer = renderer.gameObject().layer;
        for (Light* light : lights_) {
            // Lights past the shader's limit are left out; the ones kept are the first in scene
            // order that reach this layer, not the nearest or brightest.
            if (!light->cullingMask.contains(layer) || lightInputs_.size() >= SurfaceShader::maxLights) continue;
            const Vec3 tint = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
            if (light->type == LightType::Directional)
                lightInputs_.push_back({Vec4(-light->transform().forward(), 0), tint, 0});
            else
                lightInputs_.push_back({Vec4(light->transform().position(), 1), tint, light->range});
        }
        shader_.setLights(true, lightInputs_.data(), static_cast<int>(lightInputs_.size()), ambientLight);
    } else {
        shader_.setLights(false, nullptr, 0, {});
    }
    const GLuint name = texture ? gpu_.texture(texture) : 0;
    // Textures that were rendered into are marked as bottom-up, since GL fills them from the
    // lowest row.
    shader_.setSurface(color, name, {0, 0, 1, 1}, texture && texture->renderTarget);
    shader_.setModel(modelMatrix(renderer.transform()));
    const GpuResources::MeshBuffers& buffers = gpu_.mesh(meshOf(renderer));
    glBindVertexArray(buffers.vertexArray);
    glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
}

void FrameDrawer::drawQuad(const Mat4& model, Color color, const TexturePtr& texture, Vec4 uvRect) {
    drawQuad(model, color, texture ? gpu_.texture(texture) : 0, uvRect, texture && texture->renderTarget);
}

void FrameDrawer::drawQuad(const Mat4& model, Color color, GLuint texture, Vec4 uvRect, bool bottomUp) {
    shader_.setSurface(color, texture, uvRect, bottomUp);
    shader_.setModel(model);
    const GpuResources::MeshBuffers& buffers = gpu_.mesh(quad_);
    glBindVertexArray(buffers.vertexArray);
    glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
}

// Sets up flat drawing in pixels on the whole screen target, origin at its centre. Depth testing
// is off, so later quads cover earlier ones. Nothing is cleared, and each call is closed by
// endOverlay.
void FrameDrawer::beginOverlay() {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    shader_.use();
    shader_.setCamera(glm::ortho(-w / 2, w / 2, -h / 2, h / 2, -1.0f, 1.0f));
    shader_.setLights(false, nullptr, 0, {});
}

void FrameDrawer::endOverlay() {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// The widgets in scene order, later ones over earlier ones, in pixels from
// the screen's centre with y up.
void FrameDrawer::drawCanvas() {
    if (widgets_.empty()) return;
    beginOverlay();
    for (GameObject* object : widgets_) drawWidget(*object);
    endOverlay();
}

void FrameDrawer::drawGui(const GuiDrawList& list) {
    if (list.empty()) return;
    beginOverlay();
    for (const GuiDrawItem& item : list.items()) {
        if (item.kind == GuiDrawKind::Texture) {
            if (item.texture) drawOnScreen(item.corners, {1, 1, 1, 1}, item.texture);
            continue;
        }
        if (item.style && item.style->background) drawOnScreen(item.corners, {1, 1, 1, 1}, item.style->background);
        drawGuiText(item);
    }
    dropUnused(guiTexts_);
    endOverlay();
}

void FrameDrawer::drawOnScreen(const std::array<Vec2, 4>& corners, Color color, const TexturePtr& texture,
                               Vec4 uvRect) {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // From GUI pixels, origin top left and y down, to the overlay's centred ones: on an 800 by 600
    // screen (0, 0) becomes (-400, 300).
    auto centred = [&](Vec2 p) { return Vec3(p.x - w / 2, h / 2 - p.y, 0); };
    const Vec3 topLeft = centred(corners[0]), topRight = centred(corners[1]), bottomLeft = centred(corners[3]);
    // The unit quad's x axis along the top edge, its y axis up the left one.
    Mat4 model(1);
    model[0] = Vec4(topRight - topLeft, 0);
    model[1] = Vec4(topLeft - bottomLeft, 0);
    // The middle of a diagonal is the quad's centre. The bottom right corner is never read, so the
    // four corners must form a parallelogram, which may be turned or slanted.
    model[3] = Vec4((topRight + bottomLeft) / 2.0f, 1);
    drawQuad(model, color, texture, uvRect);
}

void FrameDrawer::drawGuiText(const GuiDrawItem& item) {
    if (item.text.empty()) return;
    const GuiStyle& style = item.style ? *item.style : GuiStyle::defaultSkin();
    int size = style.fontSize > 0 ? style.fontSize : 0;
    if (size == 0) size = style.font ? style.font->drawn().size : defaultFontSize;
    const Rect bounds = item.rect;
    const float wrapWidth = style.wordWrap ? bounds.width : 0;
    // The text alone is the key. The size and wrap width are kept in the entry, and a change in
    // either draws the picture anew.
    auto found = guiTexts_.find(std::string_view(item.text));
    if (found == guiTexts_.end()) found = guiTexts_.emplace(item.text, LabelTexture{}).first;
    LabelTexture& entry = found->second;
    entry.usedInFrame = true;
    if (!entry.texture || entry.fontSize != size || entry.wrapWidth != wrapWidth) {
        entry.fontSize = size;
        entry.wrapWidth = wrapWidth;
        entry.texture = text_.draw(wrapWidth > 0 ? text_.wrapped(item.text, size, wrapWidth) : item.text, size);
    }
    // The text's own size, placed in the item's rectangle by the style's
    // alignment and cut to the rectangle, under the item's GUI matrix.
    const float tw = static_cast<float>(entry.texture->width), th = static_cast<float>(entry.texture->height);
    // The alignment counts through a grid of three by three, row by row: 5 is column 2, row 1, so
    // the text sits at the right edge, halfway down.
    const int anchor = static_cast<int>(style.alignment);
    const float x = bounds.x + (bounds.width - tw) * static_cast<float>(anchor % 3) / 2;
    const float y = bounds.y + (bounds.height - th) * static_cast<float>(anchor / 3) / 2;
    const float left = std::max(x, bounds.x), right = std::min(x + tw, bounds.x + bounds.width);
    const float top = std::max(y, bounds.y), bottom = std::min(y + th, bounds.y + bounds.height);
    if (right <= left || bottom <= top) return;
    // The part of the picture left after the cut, as fractions. Text 300 wide centred in a box of
    // 200 starts 50 to the left of it, so the part shown starts at 50 / 300 and is 200 / 300 wide.
    const Vec4 shown{(left - x) / tw, (top - y) / th, (right - left) / tw, (bottom - top) / th};
    std::array<Vec2, 4> corners{};
    const Vec2 local[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) corners[static_cast<size_t>(i)] = Vec2(item.matrix * Vec4(local[i], 0, 1));
    drawOnScreen(corners, style.textColor, entry.texture, shown);
}

void FrameDrawer::drawWidget(GameObject& object) {
    const Transform& transform = object.transform;
    const Vec3 position = transform.position();
    const Vec3 scale = transform.lossyScale();
    auto placed = [&](Vec2 size) {
        // Depth is dropped: a widget's z does not affect what covers what, only the scene order
        // does.
        Mat4 model = glm::translate(Mat4(1), Vec3(position.x, position.y, 0));
        model *= glm::mat4_cast(transform.rotation());
        return glm::scale(model, Vec3(size.x * scale.x, size.y * scale.y, 1));
    };
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (const auto* sprite = dynamic_cast<const Sprite*>(component.get())) {
            const AtlasPicture* picture = sprite->picture();
            if (!sprite->atlas || !picture) continue;
            const Atlas& atlas = sprite->atlas->drawn();
            TexturePtr texture = atlasTexture(atlas.texture.string());
            // The sizes are divisors below, so an atlas without them is skipped, as is one whose
            // picture could not be read.
            if (!texture || atlas.textureWidth <= 0 || atlas.textureHeight <= 0) continue;
            const float tw = static_cast<float>(atlas.textureWidth), th = static_cast<float>(atlas.textureHeight);
            const Rect p = picture->rect;
            drawQuad(placed(sprite->size), {1, 1, 1, 1}, texture,
                     {p.x / tw, p.y / th, p.width / tw, p.height / th});
        } else if (const auto* label = dynamic_cast<const Label*>(component.get())) {
            if (label->text.empty() || label->worldPixelSize > 0) continue;
            TexturePtr texture = labelTexture(*label);
            drawQuad(placed({static_cast<float>(texture->width), static_cast<float>(texture->height)}), {1, 1, 1, 1},
                     texture);
        } else if (const auto* widget = dynamic_cast<const TextureWidget*>(component.get())) {
            if (!widget->mainTexture) continue;
            drawQuad(placed(widget->size), widget->color, widget->mainTexture);
        }
    }
}

// A page's picture and width from the reference image library of the
// tracked-image manager that knows it.
const FrameDrawer::Page& FrameDrawer::page(const std::string& name) {
    auto found = pages_.find(name);
    if (found != pages_.end()) return found->second;
    Page shown{nullptr, defaultPageWidth};
    const ReferenceImage* reference = nullptr;
    world_.forEachObject([&](GameObject& object) {
        const auto* manager = object.getComponent<ARTrackedImageManager>();
        // The first manager that knows the name settles it. Within one library a later image of
        // the same name replaces an earlier one.
        if (reference || !manager) return;
        for (const ReferenceImage& image : manager->library().images)
            if (image.name == name && !image.picture.empty()) reference = &image;
    });
    try {
        if (reference) {
            shown.picture = loadTexture(content_, reference->picture);
            shown.width = reference->physicalWidth;
        }
    } catch (const TextureError& e) {
        log_.error(std::string("rendering: ") + e.what());
    }
    // The result is stored even when no picture was found or loading failed, so the search, the
    // file read and the error message happen once per name and not in every frame.
    return pages_.emplace(name, shown).first->second;
}

TexturePtr FrameDrawer::atlasTexture(const std::string& file) {
    auto found = atlases_.find(file);
    if (found != atlases_.end()) return found->second;
    TexturePtr texture;
    try {
        texture = readTexture(file, file);
    } catch (const TextureError& e) {
        log_.error(std::string("rendering: ") + e.what());
    }
    // A failed read is stored as null, which drawWidget skips, so a bad file is tried and logged
    // only once.
    return atlases_.emplace(file, texture).first->second;
}

TexturePtr FrameDrawer::labelTexture(const Label& label) {
    const int size = label.font ? label.font->drawn().size : defaultFontSize;
    // The key is the label's address, which a later label may come to reuse. Comparing text and
    // size below keeps it from showing the earlier one's picture.
    LabelTexture& entry = labels_[&label];
    entry.usedInFrame = true;
    if (!entry.texture || entry.text != label.text || entry.fontSize != size) {
        entry.text = label.text;
        entry.fontSize = size;
        entry.texture = text_.draw(label.text, size);
    }
    return entry.texture;
}

}  // namespace bookar
