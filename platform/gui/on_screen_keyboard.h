#pragma once
// The on-screen keyboard as the app sees it: opened with a text and options,
// it collects what the reader types until they confirm it. On the desktop the
// host types into it (the scripted session's "text" events and its Return key).
// As a field, a keyboard is written as its record (null for none).
#include <array>
#include <string>

#include "platform/base/fields_fwd.h"

namespace bookar {

enum class KeyboardType { Default, NumberPad, URL, EmailAddress };

template <>
struct EnumNames<KeyboardType> {
    static constexpr std::array names{"Default", "NumberPad", "URL", "EmailAddress"};
};

struct OnScreenKeyboard {
    std::string text;
    bool done = false;    // confirmed (Return on a single-line keyboard)
    bool active = true;   // shown; false once confirmed or replaced by another
    KeyboardType type = KeyboardType::Default;
    bool autocorrection = false;
    bool multiline = false;
    static void describe(RecordBuilder<OnScreenKeyboard>& record);
};

}  // namespace bookar
