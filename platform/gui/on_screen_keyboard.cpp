/*
 * Lists the keyboard's state and options for its record; the strings are the stored keys, so
 * renaming one changes the format while renaming a member does not.
 */
#include "platform/gui/on_screen_keyboard.h"

#include "platform/base/fields.h"

namespace bookar {

void OnScreenKeyboard::describe(RecordBuilder<OnScreenKeyboard>& record) {
    record.field("text", &OnScreenKeyboard::text)
        .field("done", &OnScreenKeyboard::done)
        .field("active", &OnScreenKeyboard::active)
        .field("type", &OnScreenKeyboard::type)
        .field("autocorrection", &OnScreenKeyboard::autocorrection)
        .field("multiline", &OnScreenKeyboard::multiline);
}

}  // namespace bookar
