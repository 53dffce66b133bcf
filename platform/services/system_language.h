#pragma once
// The system languages a device can report, by the names the app compares
// App::systemLanguage with. Chinese comes as its two scripts; "Unknown" is
// what a device reports for a language it cannot name.
#include <algorithm>
#include <array>
#include <string_view>

namespace bookar {

inline constexpr std::array<std::string_view, 42> systemLanguages{
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "ChineseSimplified",
    "ChineseTraditional", "Czech", "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish",
    "French", "German", "Greek", "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian",
    "Japanese", "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian",
    "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish",
    "Ukrainian", "Vietnamese", "Unknown"};

inline bool isSystemLanguage(std::string_view name) {
    return std::find(systemLanguages.begin(), systemLanguages.end(), name) != systemLanguages.end();
}

}  // namespace bookar
