/*
 * Holds the readers and writers that need the whole JSON library, for the codecs declared in
 * fields.h. A reader checks the JSON value's kind and range before it converts, and throws a
 * FieldError without naming the place; the list and record codecs put the index or key in front as
 * the error passes through them. Composite types are built from the small ones: quaternions,
 * colours, rectangles and matrix rows go through `numbers` and `writeNumbers`, which call the
 * float reader and writer for each entry.
 */
#include "platform/base/fields.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/base/field_context.h"
#include "platform/base/rotation.h"

namespace bookar::fields_detail {

void read(bool& out, const Json& value) {
    if (!value.is_boolean()) throw FieldError("expected true or false");
    out = value.get<bool>();
}

void read(int32_t& out, const Json& value) {
    // The test is on how the number is stored, so 3.0 is refused although its value is whole.
    if (!value.is_number_integer()) throw FieldError("expected a whole number");
    // Unsigned values are compared as unsigned, because one above the int64 range would wrap when
    // read as signed: 18446744073709551615 would become -1 and pass.
    bool fits = value.is_number_unsigned()
                    ? value.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                    : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                          value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) throw FieldError("number out of the 32-bit range");
    out = static_cast<int32_t>(value.get<int64_t>());
}

void read(float& out, const Json& value) {
    if (!value.is_number()) throw FieldError("expected a number");
    double number = value.get<double>();
    // Checked as a double, before narrowing: 1e39 is a fine double but lies beyond the largest
    // float, about 3.4e38, and casting it would be undefined.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        throw FieldError("number out of the 32-bit float range");
    out = static_cast<float>(number);
}

void read(std::string& out, const Json& value) {
    if (!value.is_string()) throw FieldError("expected a text");
    out = value.get<std::string>();
}

void read(ResourcePath& out, const Json& value, FieldContext& context) {
    out = optionalResource(value, context, "a resource path");
}

ResourcePath optionalResource(const Json& value, FieldContext& context, const char* expected) {
    if (value.is_null()) return {};
    if (!value.is_string()) throw FieldError(std::string("expected ") + expected);
    ResourcePath resource{value.get<std::string>(), {}};
    // The context throws a FieldError when the path is not found, so a resource returned from here
    // has its file.
    resource.file = context.resource(resource.path);
    return resource;
}

// Entries beyond the array's length keep what the caller put in `out`, which is how an optional
// last number gets its default. A bad entry throws after the ones before it were stored, so
// callers read into a local array first.
size_t numbers(float* out, size_t count, size_t minimum, const Json& value) {
    if (!value.is_array() || value.size() < minimum || value.size() > count)
        throw FieldError("expected an array of " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < value.size(); ++i) read(out[i], value[i]);
    return value.size();
}

bool isNull(const Json& value) { return value.is_null(); }

size_t arraySize(const Json& value) {
    if (!value.is_array()) throw FieldError("expected an array");
    return value.size();
}

// Does no range check: the index must be below what `arraySize` gave for the same value.
const Json& element(const Json& value, size_t index) { return value[index]; }

// Callers cast the index straight to the enum, so the names must stand in the order of the enum's
// values, counted from 0. A value that is not a string falls through to the same error as an
// unknown name.
size_t enumIndex(const Json& value, const std::string_view* names, size_t count) {
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        for (size_t i = 0; i < count; ++i)
            if (name == names[i]) return i;
    }
    std::string expected;
    for (size_t i = 0; i < count; ++i) expected += (i == 0 ? "" : ", ") + std::string(names[i]);
    throw FieldError("expected one of: " + expected);
}

void forEachMember(const Json& value, const std::function<void(const std::string&, const Json&)>& read) {
    if (!value.is_object()) throw FieldError("expected a record (an object with named fields)");
    // Members come in the JSON library's key order, not the file's, so reading one field must not
    // depend on another having been read.
    for (const auto& [key, member] : value.items()) read(key, member);
}

// Unlike `optionalResource`, null is an error here.
std::filesystem::path resourceFile(const Json& value, FieldContext& context, const char* expected) {
    if (!value.is_string()) throw FieldError(std::string("expected ") + expected);
    return context.resource(value.get<std::string>());
}

void writeNull(Json& out) { out = nullptr; }

void write(bool value, Json& out) { out = value; }

void write(int32_t value, Json& out) { out = value; }

// The JSON library prints a double as the shortest text that reads back to
// it, so the double of the float's own shortest text prints as that text:
// 0.2f as 0.2, not 0.20000000298023224.
void write(float value, Json& out) {
    if (!std::isfinite(value)) {
        out = nullptr;  // JSON has no such number
        return;
    }
    char text[32];
    // to_chars writes no closing zero, so `end` alone marks where the text stops. The shortest
    // text of a float fits easily: -1.1754944e-38 takes 14 of the 32 characters.
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    double shortest = 0;
    std::from_chars(text, end, shortest);
    out = shortest;
}

void write(const std::string& value, Json& out) { out = value; }

void write(const ResourcePath& value, Json& out) {
    if (value.empty())
        out = nullptr;
    else
        out = value.path;
}

void writeNumbers(const float* values, size_t count, Json& out) {
    makeArray(out);
    for (size_t i = 0; i < count; ++i) write(values[i], appendElement(out));
}

void makeArray(Json& out) { out = Json::array(); }

// The reference points into the array's storage, which the next append may move, so fill in each
// element before adding another.
Json& appendElement(Json& out) {
    out.push_back(nullptr);
    return out.back();
}

void makeObject(Json& out) { out = Json::object(); }

Json& addMember(Json& out, const std::string& key) { return out[key]; }

}  // namespace bookar::fields_detail

namespace bookar {

void FieldCodec<Quat>::read(Quat& out, const Json& value, FieldContext&) {
    std::array<float, 4> n{};
    fields_detail::numbers(n.data(), 4, 4, value);
    // The file has w last but the constructor takes it first: [0, 0, 0, 1] becomes Quat(1, 0, 0,
    // 0).
    out = Quat(n[3], n[0], n[1], n[2]);
}

void FieldCodec<Quat>::write(const Quat& value, Json& out) {
    const float n[] = {value.x, value.y, value.z, value.w};
    fields_detail::writeNumbers(n, 4, out);
}

void FieldCodec<Color>::read(Color& out, const Json& value, FieldContext&) {
    // Alpha starts at 1 and three numbers are enough, so [1, 0.5, 0] reads as an opaque colour;
    // writing gives all four.
    std::array<float, 4> n{0, 0, 0, 1};
    fields_detail::numbers(n.data(), 4, 3, value);
    out = {n[0], n[1], n[2], n[3]};
}

void FieldCodec<Color>::write(const Color& value, Json& out) {
    const float n[] = {value.r, value.g, value.b, value.a};
    fields_detail::writeNumbers(n, 4, out);
}

void FieldCodec<Rect>::read(Rect& out, const Json& value, FieldContext&) {
    std::array<float, 4> n{};
    fields_detail::numbers(n.data(), 4, 4, value);
    out = {n[0], n[1], n[2], n[3]};
}

void FieldCodec<Rect>::write(const Rect& value, Json& out) {
    const float n[] = {value.x, value.y, value.width, value.height};
    fields_detail::writeNumbers(n, 4, out);
}

void FieldCodec<Mat4>::read(Mat4& out, const Json& value, FieldContext&) {
    if (fields_detail::arraySize(value) != 4) throw FieldError("expected four rows of four numbers");
    for (glm::length_t row = 0; row < 4; ++row) {
        std::array<float, 4> n{};
        fields_detail::numbers(n.data(), 4, 4, fields_detail::element(value, static_cast<size_t>(row)));
        // The file lists rows while the matrix is indexed by column first, so the last number of
        // the first row lands in out[3][0]. The writer swaps the indices the same way; change both
        // together or a written matrix reads back transposed.
        for (glm::length_t column = 0; column < 4; ++column) out[column][row] = n[static_cast<size_t>(column)];
    }
}

void FieldCodec<Mat4>::write(const Mat4& value, Json& out) {
    fields_detail::makeArray(out);
    for (glm::length_t row = 0; row < 4; ++row) {
        const float n[] = {value[0][row], value[1][row], value[2][row], value[3][row]};
        fields_detail::writeNumbers(n, 4, fields_detail::appendElement(out));
    }
}

}  // namespace bookar
