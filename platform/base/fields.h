#pragma once
// Author-set fields: how a value stored with a scene is read into a
// component's member, and how a member's current value is written back in
// the same shape (for the dump). A field's type picks its reader and writer
// (FieldCodec); a value of the wrong shape is a FieldError that the scene
// loader reports with the file and the place. A float is written as the
// shortest number that reads back to the same float; a reference as the
// path of the object it names ({"object": "PATH"}, with "component" for a
// component), or null when it names nothing.
//
// Supported: bool, int32_t, float, std::string, Vec2/3/4, Quat (x, y, z, w),
// Color (r, g, b[, a]), Rect (x, y, width, height), Mat4 (four rows of four
// numbers), enums with EnumNames, std::vector of any of these, plain records
// with a static `describe` (also held by a std::shared_ptr, null for none),
// std::optional of any of these (null for none), ResourcePath, and
// Ref<GameObject> and Ref<SomeComponent>, whose codecs know the objects of a
// scene (core/reference_fields.h). A field is copied (for a copy of its
// object) by assignment, its references re-aimed by a CopyMap.
//
// Only the JSON library's declarations are included here, and only the names
// of the math types and of ResourcePath: the readers and writers that look
// into a value or need more than a name are out of line in fields.cpp, so
// that the many files that describe a type compile neither the whole library
// nor GLM's functions nor the file system's paths. What a reader may ask of
// the scene being loaded (FieldContext) is in field_context.h.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/fields_fwd.h"
#include "platform/base/math_fwd.h"
#include "platform/base/ref.h"

namespace bookar {

using Json = nlohmann::json;

class FieldContext;
class GameObject;
struct ResourcePath;

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the references of a copied object point: at the copy of an object
// or component that was copied with it, else where they pointed before.
class CopyMap {
public:
    virtual ~CopyMap() = default;
    virtual GameObject* object(GameObject* original) const = 0;
    virtual Component* component(Component* original) const = 0;
};

template <class Target>
struct FieldOf {
    std::string name;
    std::function<void(Target&, const Json&, FieldContext&)> read;
    std::function<void(const Target&, Json&)> write;
    // Gives `to` the value `from` has, its references re-aimed by the map.
    std::function<void(Target& to, const Target& from, const CopyMap&)> copy;
};

template <class T, class = void>
struct FieldCodec;

template <class F>
void copyField(F& to, const F& from, const CopyMap& map);

template <class T, class Target>
class FieldList {
public:
    explicit FieldList(std::vector<FieldOf<Target>>& fields) : fields_(fields) {}
    // The member may belong to a base class of T.
    template <class F, class Owner>
        requires std::is_base_of_v<Owner, T>
    FieldList& field(std::string name, F Owner::*member) {
        fields_.push_back({std::move(name),
                           [member](Target& target, const Json& value, FieldContext& context) {
                               FieldCodec<F>::read(static_cast<T&>(target).*member, value, context);
                           },
                           [member](const Target& target, Json& out) {
                               FieldCodec<F>::write(static_cast<const T&>(target).*member, out);
                           },
                           [member](Target& to, const Target& from, const CopyMap& map) {
                               copyField(static_cast<T&>(to).*member, static_cast<const T&>(from).*member, map);
                           }});
        return *this;
    }

private:
    std::vector<FieldOf<Target>>& fields_;
};

// Records: plain classes with public fields and
//   static void describe(RecordBuilder<R>& record) { record.field("name", &R::name); }

// The readers that look into a value, for the codecs below.
namespace fields_detail {
void read(bool& out, const Json& value);
void read(int32_t& out, const Json& value);
void read(float& out, const Json& value);
void read(std::string& out, const Json& value);
void read(ResourcePath& out, const Json& value, FieldContext& context);
// Reads between `minimum` and `count` numbers into `out`; returns how many.
size_t numbers(float* out, size_t count, size_t minimum, const Json& value);
// The elements of an array; throws FieldError when the value is not one.
size_t arraySize(const Json& value);
const Json& element(const Json& value, size_t index);
// The index of the value's name among `names`, or a FieldError listing them.
size_t enumIndex(const Json& value, const std::string_view* names, size_t count);
// Calls `read` for each key and value of an object; throws FieldError when
// the value is not one.
void forEachMember(const Json& value, const std::function<void(const std::string&, const Json&)>& read);

bool isNull(const Json& value);

// The writers: each sets `out` to the value.
void writeNull(Json& out);
void write(bool value, Json& out);
void write(int32_t value, Json& out);
void write(float value, Json& out);
void write(const std::string& value, Json& out);
void write(const ResourcePath& value, Json& out);
void writeNumbers(const float* values, size_t count, Json& out);
// Makes `out` an empty array, or an empty object, and gives the new element
// or member to fill in.
void makeArray(Json& out);
Json& appendElement(Json& out);
void makeObject(Json& out);
Json& addMember(Json& out, const std::string& key);
}  // namespace fields_detail

template <class T>
    requires std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
             std::is_same_v<T, std::string>
struct FieldCodec<T> {
    static void read(T& out, const Json& value, FieldContext&) { fields_detail::read(out, value); }
    static void write(const T& value, Json& out) { fields_detail::write(value, out); }
};

template <>
struct FieldCodec<ResourcePath> {
    static void read(ResourcePath& out, const Json& value, FieldContext& context) {
        fields_detail::read(out, value, context);
    }
    static void write(const ResourcePath& value, Json& out) { fields_detail::write(value, out); }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static void read(glm::vec<N, float, glm::defaultp>& out, const Json& value, FieldContext&) {
        std::array<float, N> n{};
        fields_detail::numbers(n.data(), N, N, value);
        for (glm::length_t i = 0; i < N; ++i) out[i] = n[i];
    }
    static void write(const glm::vec<N, float, glm::defaultp>& value, Json& out) {
        std::array<float, N> n{};
        for (glm::length_t i = 0; i < N; ++i) n[i] = value[i];
        fields_detail::writeNumbers(n.data(), N, out);
    }
};

// Defined in fields.cpp, where the types are whole.
template <>
struct FieldCodec<Quat> {
    static void read(Quat& out, const Json& value, FieldContext&);
    static void write(const Quat& value, Json& out);
};

template <>
struct FieldCodec<Color> {
    static void read(Color& out, const Json& value, FieldContext&);
    static void write(const Color& value, Json& out);
};

template <>
struct FieldCodec<Rect> {
    static void read(Rect& out, const Json& value, FieldContext&);
    static void write(const Rect& value, Json& out);
};

template <>
struct FieldCodec<Mat4> {
    static void read(Mat4& out, const Json& value, FieldContext&);
    static void write(const Mat4& value, Json& out);
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static void read(std::optional<T>& out, const Json& value, FieldContext& context) {
        if (fields_detail::isNull(value)) {
            out.reset();
            return;
        }
        T read{};
        FieldCodec<T>::read(read, value, context);
        out = std::move(read);
    }
    static void write(const std::optional<T>& value, Json& out) {
        if (value)
            FieldCodec<T>::write(*value, out);
        else
            fields_detail::writeNull(out);
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr auto views = [] {
        constexpr auto& names = EnumNames<E>::names;
        std::array<std::string_view, names.size()> list{};
        for (size_t i = 0; i < names.size(); ++i) list[i] = names[i];
        return list;
    }();
    static void read(E& out, const Json& value, FieldContext&) {
        out = static_cast<E>(fields_detail::enumIndex(value, views.data(), views.size()));
    }
    static void write(const E& value, Json& out) {
        fields_detail::write(std::string(views.at(static_cast<size_t>(value))), out);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& out, const Json& value, FieldContext& context) {
        std::vector<T> result(fields_detail::arraySize(value));
        for (size_t i = 0; i < result.size(); ++i) {
            try {
                FieldCodec<T>::read(result[i], fields_detail::element(value, i), context);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        out = std::move(result);
    }
    static void write(const std::vector<T>& value, Json& out) {
        fields_detail::makeArray(out);
        for (const T& element : value) FieldCodec<T>::write(element, fields_detail::appendElement(out));
    }
};

template <class R>
struct FieldCodec<R, std::void_t<decltype(&R::describe)>> {
    static const std::vector<FieldOf<R>>& fields() {
        static const std::vector<FieldOf<R>> described = [] {
            std::vector<FieldOf<R>> list;
            RecordBuilder<R> builder(list);
            R::describe(builder);
            return list;
        }();
        return described;
    }
    static void read(R& out, const Json& value, FieldContext& context) {
        fields_detail::forEachMember(value, [&](const std::string& key, const Json& fieldValue) {
            const FieldOf<R>* field = nullptr;
            for (const auto& f : fields())
                if (f.name == key) field = &f;
            if (!field) throw FieldError("unknown record field \"" + key + "\"");
            try {
                field->read(out, fieldValue, context);
            } catch (const FieldError& e) {
                throw FieldError(key + ": " + e.what());
            }
        });
    }
    static void write(const R& value, Json& out) {
        fields_detail::makeObject(out);
        for (const auto& f : fields()) f.write(value, fields_detail::addMember(out, f.name));
    }
};

template <class R>
struct FieldCodec<std::shared_ptr<R>, std::void_t<decltype(&R::describe)>> {
    static void read(std::shared_ptr<R>& out, const Json& value, FieldContext& context) {
        if (fields_detail::isNull(value)) {
            out = nullptr;
            return;
        }
        auto record = std::make_shared<R>();
        FieldCodec<R>::read(*record, value, context);
        out = std::move(record);
    }
    static void write(const std::shared_ptr<R>& value, Json& out) {
        if (value)
            FieldCodec<R>::write(*value, out);
        else
            fields_detail::writeNull(out);
    }
};

// Copying a field: a plain assignment, but references (also inside lists
// and records) go through the copy map.
namespace fields_detail {
template <class F>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class F>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class F>
constexpr bool holdsReferences() {
    if constexpr (IsRef<F>::value) return true;
    else if constexpr (requires { &F::describe; }) return true;
    else if constexpr (IsVector<F>::value) return holdsReferences<typename F::value_type>();
    else return false;
}
}  // namespace fields_detail

template <class F>
void copyField(F& to, const F& from, const CopyMap& map) {
    if constexpr (!fields_detail::holdsReferences<F>()) {
        to = from;
    } else if constexpr (fields_detail::IsRef<F>::value) {
        FieldCodec<F>::copy(to, from, map);
    } else if constexpr (requires { &F::describe; }) {
        to = from;
        for (const auto& field : FieldCodec<F>::fields()) field.copy(to, from, map);
    } else {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) copyField(to[i], from[i], map);
    }
}

}  // namespace bookar
