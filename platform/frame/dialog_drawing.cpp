// The phone's native dialogs drawn over the finished frame, as the display
// shows them: a dimmed app behind a white card with its title, message and
// buttons, or the progress spinner's small card.
#include <cmath>
#include <numbers>

#include "platform/frame/frame_drawer.h"
#include "platform/services/dialog_screen.h"

namespace bookar {

namespace {
constexpr Color dim{0, 0, 0, 0.5f};
constexpr Color card{0.98f, 0.98f, 0.98f, 1};
constexpr Color titleColour{0.13f, 0.13f, 0.13f, 1};
constexpr Color lightTitleColour{0.2f, 0.71f, 0.9f, 1};  // theme 3: the light theme's blue title
constexpr Color textColour{0.4f, 0.4f, 0.4f, 1};
constexpr Color accent{0, 0.59f, 0.53f, 1};
constexpr int spinnerDots = 12;

std::array<Vec2, 4> cornersOf(const Rect& r) {
    return {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height}};
}
}  // namespace

void FrameDrawer::drawDialogText(const std::string& text, float size, const Rect& box, Color colour, bool centred) {
    if (text.empty()) return;
    const int pixels = std::max(1, static_cast<int>(std::lround(size)));
    const std::string key = std::to_string(pixels) + "|" + text;
    auto found = dialogTexts_.find(key);
    if (found == dialogTexts_.end()) found = dialogTexts_.emplace(key, text_.draw(text, pixels)).first;
    const TexturePtr& picture = found->second;
    const float tw = static_cast<float>(picture->width), th = static_cast<float>(picture->height);
    const float x = centred ? box.x + (box.width - tw) / 2 : box.x, y = box.y + (box.height - th) / 2;
    // Cut to its box: a caption longer than the box does not run out of the card.
    const float left = std::max(x, box.x), right = std::min(x + tw, box.x + box.width);
    if (right <= left) return;
    drawOnScreen(cornersOf({left, y, right - left, th}), colour, picture, {(left - x) / tw, 0, (right - left) / tw, 1});
}

void FrameDrawer::drawDialogs(const DialogScreen& dialogs, const Screen& screen, float seconds) {
    if (dialogs.empty()) {
        dialogTexts_.clear();
        return;
    }
    beginOverlay();
    const Rect whole{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    for (const NativeDialog* dialog : dialogs.shown()) {
        const DialogLayout at = DialogScreen::layout(*dialog, screen);
        // The modal ones dim the app; the spinner leaves it as it is.
        if (dialog->kind != NativeDialog::Kind::Progress) drawOnScreen(cornersOf(whole), dim, TexturePtr());
        drawOnScreen(cornersOf(at.card), card, TexturePtr());
        const bool light = dialogs.alertTheme() == 3 && dialog->kind == NativeDialog::Kind::Alert;
        if (!dialog->title.empty()) {
            drawDialogText(dialog->title, at.titleSize, at.title, light ? lightTitleColour : titleColour, false);
            if (light)
                drawOnScreen(cornersOf({at.card.x, at.title.y + at.title.height + 2, at.card.width, 2}), lightTitleColour,
                             TexturePtr());
        }
        const Color lines = dialog->kind == NativeDialog::Kind::Permission ? titleColour : textColour;
        for (size_t i = 0; i < at.lines.size(); ++i) drawDialogText(at.lines[i], at.textSize, at.lineRects[i], lines, false);
        for (size_t i = 0; i < at.buttons.size(); ++i)
            drawDialogText(dialog->buttons[i], at.buttonSize, at.buttons[i], accent, true);
        if (dialog->kind == NativeDialog::Kind::Progress) {
            // A ring of dots, the brightest going round once a second.
            const Vec2 centre{at.spinner.x + at.spinner.width / 2, at.spinner.y + at.spinner.height / 2};
            const float radius = at.spinner.width * 0.4f, dot = at.spinner.width * 0.16f;
            const float turn = seconds - std::floor(seconds);
            for (int i = 0; i < spinnerDots; ++i) {
                const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / spinnerDots;
                const float age = std::fmod(turn * spinnerDots - static_cast<float>(i) + spinnerDots, spinnerDots);
                const Vec2 p = centre + radius * Vec2(std::sin(angle), -std::cos(angle));
                Color c = accent;
                c.a = 1 - 0.8f * age / spinnerDots;
                drawOnScreen(cornersOf({p.x - dot / 2, p.y - dot / 2, dot, dot}), c, TexturePtr());
            }
        }
    }
    endOverlay();
}

}  // namespace bookar
