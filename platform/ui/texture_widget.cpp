/*
 * Describes the texture widget's texture, size and colour by name to the type system; the
 * component is plain data.
 */
#include "platform/ui/texture_widget.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bookar {

void TextureWidget::describe(TypeBuilder<TextureWidget>& type) {
    type.name("TextureWidget")
        .field("mainTexture", &TextureWidget::mainTexture)
        .field("size", &TextureWidget::size)
        .field("color", &TextureWidget::color);
}

}  // namespace bookar
