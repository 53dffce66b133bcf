/*
 * Fills in a render texture's size and marks it as a render target, leaving its pixel array empty.
 */
#include "platform/render/render_texture.h"

namespace bookar {

RenderTexture::RenderTexture(int textureWidth, int textureHeight, int depth, RenderTextureFormat colourFormat)
    : depthBits(depth), format(colourFormat) {
    width = textureWidth;
    height = textureHeight;
    renderTarget = true;
    path = "RenderTexture";
}

}  // namespace bookar
