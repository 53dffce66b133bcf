#pragma once
// What one pass of the immediate-mode GUI drew, in the order drawn, for the
// renderer to put over the cameras' picture. Plain data: each item is a
// rectangle in GUI units with the GUI matrix it was drawn under, and its
// corners on screen in pixels (top-left origin, y down) after that matrix.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/base/rotation.h"
#include "platform/gui/gui_style.h"
#include "platform/render/texture.h"

namespace bookar {

enum class GuiDrawKind { Texture, Label, TextField };

struct GuiDrawItem {
    GuiDrawKind kind = GuiDrawKind::Texture;
    Rect rect;                      // as given to the GUI call
    Mat4 matrix{1.0f};              // the GUI matrix it was drawn under
    std::array<Vec2, 4> corners{};  // on screen: top left, top right, bottom right, bottom left
    TexturePtr texture;             // Texture: the picture
    std::string text;               // Label, TextField: the text shown
    GuiStylePtr style;              // Label, TextField: none for the default look
    std::string controlName;        // TextField: its name, if it has one
    bool focused = false;           // TextField: has keyboard focus

    // The smallest screen rectangle holding the corners.
    Rect bounds() const;
};

// The items of one pass. Cleared between passes without giving back memory,
// so a steady GUI draws without allocating.
class GuiDrawList {
public:
    std::span<const GuiDrawItem> items() const { return {items_.data(), count_}; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const GuiDrawItem& operator[](size_t index) const { return items_.at(index); }

    void clear() { count_ = 0; }
    GuiDrawItem& add();
    void swap(GuiDrawList& other) noexcept {
        items_.swap(other.items_);
        std::swap(count_, other.count_);
    }

private:
    std::vector<GuiDrawItem> items_;
    size_t count_ = 0;
};

}  // namespace bookar
