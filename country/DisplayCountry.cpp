/*
 * Starts a detection on creation, then on every GUI pass draws whatever state it finds in
 * CountryDetection. While done is false only the vignette and the loading indicator appear; after
 * that inputManually_ chooses between the result and the code entry field. A tap on the flag area
 * switches to entry, and ProcessManualInput switches back and starts a new detection with the
 * typed code. Nothing is passed back directly: the next passes pick up the new result from the
 * detection's fields.
 */
#include "country/DisplayCountry.h"

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "shell/ScreenCtrl.h"

namespace bookar {

namespace {

// Codes are counted in characters, not bytes, so a typed letter outside
// ASCII is never cut in half.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Stops at the first byte of the character after the last one wanted, so the continuation bytes of
// the last kept character stay in. With count 2, "Éab" gives "Éa", which is 3 bytes long. A text
// with fewer characters comes back whole.
std::string_view firstCharacters(std::string_view text, size_t count) {
    size_t end = 0, seen = 0;
    while (end < text.size()) {
        if (!continuationByte(text[end]) && seen++ == count) break;
        ++end;
    }
    return text.substr(0, end);
}

// Counts the bytes that begin a character, so "É" counts as 1 although it takes 2 bytes in UTF-8.
size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (char c : text) count += continuationByte(c) ? 0 : 1;
    return count;
}

}  // namespace

void DisplayCountry::describe(TypeBuilder<DisplayCountry>& type) {
    type.name("DisplayCountry")
        .field("countryDetection", &DisplayCountry::countryDetection)
        .field("labelStyle", &DisplayCountry::labelStyle)
        .field("inputfieldStyle", &DisplayCountry::inputfieldStyle)
        .field("loadingIndicator", &DisplayCountry::loadingIndicator)
        .field("vignette", &DisplayCountry::vignette)
        .field("offset", &DisplayCountry::offset)
        .field("keyboard", &DisplayCountry::keyboard)
        .handler("ProcessManualInput", &DisplayCountry::ProcessManualInput);
}

Vec2 DisplayCountry::flagCentre() const { return offset + countryDetection->flagDimensions * 0.5f; }

void DisplayCountry::onCreate() {
    loadingIndicator->Show(flagCentre());
    startRoutine(countryDetection->Locate());
}

void DisplayCountry::onStart() {
    // The old style object is still needed here: its object's name selects the resource to load.
    labelStyle = densityVersion(*labelStyle);
    inputfieldStyle = densityVersion(*inputfieldStyle);
}

Ref<SingleGUIStyle> DisplayCountry::densityVersion(const SingleGUIStyle& style) {
    ScreenCtrl* screen = ScreenCtrl::instance(engine());
    if (!screen) return {};
    const std::string& name = style.gameObject().name;
    GuiStylePtr loaded = findGuiStyle(engine().content, screen->ResourcePath() + name);
    if (!loaded) return {};
    // Inactive, as a loaded resource is no part of the scene's life.
    GameObject& holder = engine().createObject(name);
    holder.setActive(false);
    auto& version = engine().world.addComponent<SingleGUIStyle>(holder);
    version.style = std::move(loaded);
    return &version;
}

void DisplayCountry::onGui() {
    ScreenCtrl* screen = ScreenCtrl::instance(engine());
    if (!screen) return;
    Gui& gui = engine().system<Gui>();
    gui.setMatrix(screen->matrix);
    gui.drawTexture(screen->FullScreenRect(), vignette);

    CountryDetection& detection = *countryDetection;
    if (!detection.done) {
        // Covers a detection that was started elsewhere. The test of on keeps Show from being
        // called on every pass, and leaves an indicator already shown at the flag's centre where
        // it is.
        if (!loadingIndicator->on) loadingIndicator->Show(Vec2(0, -20));
        return;
    }
    if (loadingIndicator->on) loadingIndicator->Hide();

    const Vec2 flagSize = detection.flagDimensions;
    // With the default offset and flag size the flag area spans 10 to 66 across and 10 to 52 down,
    // and the text begins at 71, before the screen's scaling.
    const Rect flagArea = screen->ScaledRectTopLeft(offset.x, offset.y, flagSize.x, flagSize.y);
    const Rect textArea = screen->ScaledRectTopLeft(offset.x + flagSize.x + 5, offset.y, 400, flagSize.y);

    if (!inputManually_) {
        if (detection.flagTexture) gui.drawTexture(flagArea, detection.flagTexture);
        // A failed detection still has a name from the table ("Unknown" for
        // "XX"); the reader is shown why there is no country instead.
        if (detection.success && !detection.countryName.empty()) {
            label_.assign(detection.countryName).append(", ").append(detection.continentName);
            gui.label(textArea, label_, labelStyle->style);
        } else {
            gui.label(textArea, detection.statusMessage, labelStyle->style);
        }
        if (gui.button(flagArea)) {
            inputManually_ = true;
            // Cleared to match the empty text the keyboard opens with, so an earlier code does not
            // reappear.
            inputCC_.clear();
            keyboard = gui.openKeyboard("", KeyboardType::Default, false, false);
        }
    } else {
        if (keyboard) {
            // While a keyboard is held, its text replaces the field's content on each pass.
            inputCC_ = keyboard->text;
            if (keyboard->done) {
                inputCC_ = keyboard->text;
                keyboard.reset();
                ProcessManualInput();
            }
        }
        // Return on a hardware keyboard confirms too. The pass ends here because
        // ProcessManualInput has already left the entry mode.
        if (gui.currentEvent().type == GuiEventType::KeyDown && gui.currentEvent().keyCode == Key::Return) {
            ProcessManualInput();
            return;
        }
        gui.setNextControlName("CCField");
        gui.textField(flagArea, inputCC_, inputfieldStyle->style);
        // Cuts the text back to two characters as soon as a third is entered. The length to keep
        // is in bytes, which is why it comes from firstCharacters and is not simply 2.
        if (characterCount(inputCC_) >= 3) inputCC_.resize(firstCharacters(inputCC_, 2).size());
        gui.focusControl("CCField");
        gui.label(textArea, "Enter Country Code", labelStyle->style);
    }
}

void DisplayCountry::ProcessManualInput() {
    engine().log.info("ProcessManualInput");
    loadingIndicator->Show(flagCentre());
    // Too short an input stays "XX", which makes Locate ask the geolocation service. Only ASCII
    // letters are raised, so "gb" becomes "GB" to match the table's exact comparison, and other
    // characters pass unchanged.
    std::string code = "XX";
    if (characterCount(inputCC_) >= 2) {
        code = firstCharacters(inputCC_, 2);
        for (char& c : code)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // This overload ignores the stored code, which would otherwise override the typed one. If the
    // detection succeeds, the typed code is stored in its place.
    startRoutine(countryDetection->Locate(code));
    inputManually_ = false;
}

}  // namespace bookar
