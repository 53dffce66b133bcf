/*
 * Keeps the native dialogs that stand over the app, works out where their parts lie and turns
 * touches into answers. Alerts and permission requests share one stack, dialogs_, whose back is
 * the top dialog; the progress spinner has a slot of its own and takes no part in touch handling.
 * takeTouches lays out the top dialog, follows one finger through finger_ and pressed_, and then
 * hands a button to press or drops the dialog. Showing an alert or a request forgets the finger,
 * so a touch begun on one dialog cannot answer the next.
 */
#include "platform/services/dialog_screen.h"

#include <algorithm>

#include "platform/services/runtime_permissions.h"

namespace bookar {

namespace {

// The phone's dialog in points: a card at most this wide, kept this far from
// the screen's edges, its parts this far from the card's edges.
constexpr float cardWidth = 320, screenMargin = 24, padding = 24;
constexpr float titlePoints = 20, textPoints = 16, buttonPoints = 15, buttonHeight = 48;
constexpr float lineSpacing = 1.4f;
// A word's width in ems, an estimate of the phone's sans-serif: the layout
// must be the same whether or not a frame is drawn, so it does not measure.
constexpr float emsPerCharacter = 0.52f;

// The left and top edges count as inside, the right and bottom ones do not, so two rectangles that
// touch never both claim a point.
bool contains(const Rect& r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes and counts
// as 1.
size_t characters(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// The message broken at spaces into lines of at most `width` pixels.
std::vector<std::string> breakLines(std::string_view text, float size, float width) {
    std::vector<std::string> lines;
    const auto fits = [&](std::string_view line) { return static_cast<float>(characters(line)) * size * emsPerCharacter <= width; };
    std::string line;
    // An empty text gives no lines, "a\n\nb" gives "a", "" and "b", and a line break at the very
    // end adds no line.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        const std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        // A word wider than the line is not split: it gets a line of its own and overflows. At
        // size 16 a character counts as 8.32 pixels, so a width of 272 takes 32 of them.
        if (!line.empty() && !fits(longer)) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        if (end == text.size() || text[end] == '\n') {
            if (!line.empty() || end < text.size()) lines.push_back(line);
            line.clear();
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string permissionQuestion(std::string_view permission) {
    // The parameter hides nothing here: before "::" the language looks up only namespaces and
    // types, so permission::camera is still the constant.
    if (permission == permission::camera) return "Allow bookar to take pictures and record video?";
    if (permission == permission::storage) return "Allow bookar to access photos, media and files on your device?";
    return "Allow bookar to use " + std::string(permission) + "?";
}

void DialogScreen::showAlert(std::string title, std::string message, std::string button) {
    NativeDialog alert;
    alert.kind = NativeDialog::Kind::Alert;
    alert.title = std::move(title);
    alert.message = std::move(message);
    alert.buttons.push_back(std::move(button));
    dialogs_.push_back(std::move(alert));
    finger_.reset();
}

void DialogScreen::showPermission(std::string permission, std::function<void(bool)> answered) {
    // Asking again replaces the request for the same permission; the older one goes without its
    // callback being called.
    closePermission(permission);
    NativeDialog request;
    request.kind = NativeDialog::Kind::Permission;
    // The text has to be made before the permission's name is moved into the request below.
    request.message = permissionQuestion(permission);
    request.buttons = {"DENY", "ALLOW"};
    request.permission = std::move(permission);
    request.answered = std::move(answered);
    dialogs_.push_back(std::move(request));
    finger_.reset();
}

void DialogScreen::closePermission(std::string_view permission) {
    std::erase_if(dialogs_, [&](const NativeDialog& d) {
        return d.kind == NativeDialog::Kind::Permission && d.permission == permission;
    });
}

void DialogScreen::showProgress(std::string title, std::string message) {
    NativeDialog progress;
    progress.kind = NativeDialog::Kind::Progress;
    progress.title = std::move(title);
    progress.message = std::move(message);
    progress_ = std::move(progress);
}

void DialogScreen::hideProgress() { progress_.reset(); }

// The pointers reach into progress_ and dialogs_, so they must not be kept past the next change to
// the dialogs.
std::vector<const NativeDialog*> DialogScreen::shown() const {
    std::vector<const NativeDialog*> out;
    if (progress_) out.push_back(&*progress_);
    for (const NativeDialog& d : dialogs_) out.push_back(&d);
    return out;
}

DialogLayout DialogScreen::layout(const NativeDialog& dialog, const Screen& screen) {
    // Pixels per point; the lower bound keeps the scale above 0 when the screen reports no dpi.
    const float d = std::max(screen.dpi, 1.0f) / Screen::pointDpi;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    DialogLayout out;
    out.titleSize = titlePoints * d;
    out.textSize = textPoints * d;
    out.buttonSize = buttonPoints * d;
    const float pad = padding * d;
    const bool progress = dialog.kind == NativeDialog::Kind::Progress;
    const float spinnerSize = 40 * d;
    // A spinner with nothing to say stands alone on a small square card.
    const bool spinnerOnly = progress && dialog.title.empty() && dialog.message.empty();
    // With d = 1, a screen 320 wide gives a card of min(320, 320 - 48) = 272, and a very narrow
    // one stops at 96. The lone spinner's card is 40 + 48 = 88 wide, and the height below comes to
    // 88 as well.
    const float width = spinnerOnly ? spinnerSize + 2 * pad
                                    : std::max(std::min(cardWidth * d, w - 2 * screenMargin * d), 4 * pad);
    float y = pad;
    std::vector<Rect> parts;  // relative to the card's top left, placed below
    if (!dialog.title.empty()) {
        out.title = {pad, y, width - 2 * pad, out.titleSize * lineSpacing};
        y += out.title.height + pad / 2;
    }
    // Beside a spinner the message starts at 24 + 40 + 24 = 88 points, otherwise at 24.
    const float textLeft = progress ? pad + spinnerSize + pad : pad;
    out.lines = breakLines(dialog.message, out.textSize, width - textLeft - pad);
    const float lineHeight = out.textSize * lineSpacing;
    const float textTop = y;
    for (size_t i = 0; i < out.lines.size(); ++i)
        out.lineRects.push_back({textLeft, textTop + lineHeight * static_cast<float>(i), width - textLeft - pad, lineHeight});
    y += lineHeight * static_cast<float>(out.lines.size());
    if (progress) {
        out.spinner = {pad, pad, spinnerSize, spinnerSize};
        // A short message must not make the card lower than its spinner.
        y = std::max(y, pad + spinnerSize) + pad;
    } else {
        y += pad / 2;
        // The buttons side by side at the card's bottom right, the last one
        // rightmost, as wide as their captions.
        float right = width - pad / 2;
        std::vector<Rect> buttons(dialog.buttons.size());
        // Goes from the last button to the first but stores by index, so the rectangles keep the
        // order of the captions, which press relies on. With d = 1 on a 320 card, ALLOW is 44.85 +
        // 24 = 68.85 wide at x 239.15, and DENY takes the minimum of 64 at x 167.15.
        for (size_t i = dialog.buttons.size(); i-- > 0;) {
            const float bw = std::max(64 * d, static_cast<float>(characters(dialog.buttons[i])) * out.buttonSize *
                                                  emsPerCharacter * 1.15f + pad);
            buttons[i] = {right - bw, y, bw, buttonHeight * d};
            right -= bw + 8 * d;
        }
        out.buttons = buttons;
        y += buttonHeight * d + pad / 3;
    }
    // The card centred on the screen, its parts moved with it.
    out.card = {(w - width) / 2, (h - y) / 2, width, y};
    // The card's height is known only once its parts are laid out, so they are moved to their
    // screen position last.
    const auto place = [&](Rect& r) {
        r.x += out.card.x;
        r.y += out.card.y;
    };
    if (!dialog.title.empty()) place(out.title);
    for (Rect& r : out.lineRects) place(r);
    for (Rect& r : out.buttons) place(r);
    if (progress) place(out.spinner);
    return out;
}

void DialogScreen::takeTouches(std::vector<Touch>& touches, const Screen& screen) {
    // With no alert or request up, the touches are left for the app, even while the spinner shows.
    if (dialogs_.empty()) {
        finger_.reset();
        return;
    }
    {
        const NativeDialog& top = dialogs_.back();
        const DialogLayout at = layout(top, screen);
        // Touches come from the screen's bottom left, the layout from its top left.
        const auto where = [&](const Touch& t) {
            const Vec2 p{t.position.x, static_cast<float>(screen.height) - t.position.y};
            // Buttons are tested before the card, since they lie inside it.
            for (size_t i = 0; i < at.buttons.size(); ++i)
                if (contains(at.buttons[i], p)) return static_cast<int>(i);
            return contains(at.card, p) ? -1 : -2;
        };
        for (const Touch& t : touches) {
            // The first finger down is the one followed; others are ignored until it lifts.
            if (t.phase == TouchPhase::Began && !finger_) {
                finger_ = t.fingerId;
                pressed_ = where(t);
            } else if (finger_ && t.fingerId == *finger_ &&
                       (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) {
                finger_.reset();
                // A canceled touch counts as lifted on the bare card (-1), which neither presses a
                // button nor cancels an alert.
                const int lifted = t.phase == TouchPhase::Ended ? where(t) : -1;
                if (lifted != pressed_) continue;
                if (lifted >= 0) {
                    // press removes the dialog that `top` refers to, so `top` must not be used
                    // after this; the break below sees to that.
                    press(static_cast<size_t>(lifted));
                } else if (lifted == -2 && top.kind == NativeDialog::Kind::Alert) {
                    dialogs_.pop_back();  // cancelled by a touch outside
                }
                break;  // the dialog under it waits for a touch of its own
            }
        }
    }
    // The touches are dropped even when the dialog has just closed, so the tap that answered it
    // does not also reach the app.
    touches.clear();
}

void DialogScreen::press(size_t button) {
    // The dialog is taken off the stack before its callback runs, because the callback may show or
    // close dialogs and so change dialogs_. The caller makes sure the stack is not empty.
    NativeDialog top = std::move(dialogs_.back());
    dialogs_.pop_back();
    // The last button means yes: of DENY and ALLOW, index 1 answers true and index 0 false. An
    // alert has nothing to call and just closes.
    if (top.kind == NativeDialog::Kind::Permission && top.answered) top.answered(button + 1 == top.buttons.size());
}

}  // namespace bookar
