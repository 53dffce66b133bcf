#pragma once
// Author-set fields: how a value stored with a scene is read into a
// component's member. A field's type picks its reader (FieldCodec); a value
// of the wrong shape is a FieldError that the scene loader reports with the
// file and the place.
//
// Supported: bool, int32_t, float, std::string, Vec2/3/4, Quat (x, y, z, w),
// Color (r, g, b[, a]), Rect (x, y, width, height), enums with EnumNames,
// std::vector of any of these, plain records with a static `describe`,
// Ref<GameObject>, Ref<SomeComponent> and ResourcePath.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace bookar {

using Json = nlohmann::json;

class Component;
class GameObject;

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field reader may ask of the scene being loaded.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // The object with this id in the scene file; throws FieldError if none.
    virtual GameObject& object(const std::string& id) = 0;
    // The file of a resource path inside the content folders; throws FieldError if none.
    virtual std::filesystem::path resource(const std::string& path) = 0;
};

// A resource named by its path inside the content folders, e.g.
// "resources/Textures/earth.png".
struct ResourcePath {
    std::string path;
    std::filesystem::path file;  // where it was found; empty when unset
    bool empty() const { return path.empty(); }
};

// Specialise with `static constexpr std::array names{...}` (in declared order)
// to store an enum by name.
template <class E>
struct EnumNames;

template <class Target>
struct FieldOf {
    std::string name;
    std::function<void(Target&, const Json&, FieldContext&)> read;
};

template <class T, class = void>
struct FieldCodec;

template <class T, class Target>
class FieldList {
public:
    explicit FieldList(std::vector<FieldOf<Target>>& fields) : fields(fields) {}
    // The member may belong to a base class of T.
    template <class F, class Owner>
        requires std::is_base_of_v<Owner, T>
    FieldList& field(std::string name, F Owner::*member) {
        fields.push_back({std::move(name), [member](Target& target, const Json& value, FieldContext& context) {
                              FieldCodec<F>::read(static_cast<T&>(target).*member, value, context);
                          }});
        return *this;
    }

private:
    std::vector<FieldOf<Target>>& fields;
};

// Records: plain classes with public fields and
//   static void describe(RecordBuilder<R>& record) { record.field("name", &R::name); }
template <class R>
using RecordBuilder = FieldList<R, R>;

namespace fields_detail {
float number(const Json& value);
template <size_t N>
std::array<float, N> numbers(const Json& value, size_t minimum = N) {
    if (!value.is_array() || value.size() < minimum || value.size() > N)
        throw FieldError("expected an array of " + std::to_string(N) + " numbers");
    std::array<float, N> result{};
    for (size_t i = 0; i < value.size(); ++i) result[i] = number(value[i]);
    return result;
}
GameObject* objectReference(const Json& value, FieldContext& context, std::string* componentName);
Component* componentReference(const Json& value, FieldContext& context,
                              const std::function<bool(Component&)>& matches);
}  // namespace fields_detail

template <>
struct FieldCodec<bool> {
    static void read(bool& out, const Json& value, FieldContext&) {
        if (!value.is_boolean()) throw FieldError("expected true or false");
        out = value.get<bool>();
    }
};

template <>
struct FieldCodec<int32_t> {
    static void read(int32_t& out, const Json& value, FieldContext&) {
        if (!value.is_number_integer()) throw FieldError("expected a whole number");
        bool fits = value.is_number_unsigned()
                        ? value.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                        : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                              value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (!fits) throw FieldError("number out of the 32-bit range");
        out = static_cast<int32_t>(value.get<int64_t>());
    }
};

template <>
struct FieldCodec<float> {
    static void read(float& out, const Json& value, FieldContext&) { out = fields_detail::number(value); }
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& out, const Json& value, FieldContext&) {
        if (!value.is_string()) throw FieldError("expected a text");
        out = value.get<std::string>();
    }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static void read(glm::vec<N, float, glm::defaultp>& out, const Json& value, FieldContext&) {
        auto n = fields_detail::numbers<N>(value);
        for (glm::length_t i = 0; i < N; ++i) out[i] = n[i];
    }
};

template <>
struct FieldCodec<Quat> {
    static void read(Quat& out, const Json& value, FieldContext&) {
        auto n = fields_detail::numbers<4>(value);
        out = Quat(n[3], n[0], n[1], n[2]);
    }
};

template <>
struct FieldCodec<Color> {
    static void read(Color& out, const Json& value, FieldContext&) {
        auto n = fields_detail::numbers<4>(value, 3);
        out = {n[0], n[1], n[2], value.size() == 4 ? n[3] : 1.0f};
    }
};

template <>
struct FieldCodec<Rect> {
    static void read(Rect& out, const Json& value, FieldContext&) {
        auto n = fields_detail::numbers<4>(value);
        out = {n[0], n[1], n[2], n[3]};
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& out, const Json& value, FieldContext&) {
        std::string expected;
        if (value.is_string()) {
            const auto& names = EnumNames<E>::names;
            for (size_t i = 0; i < names.size(); ++i) {
                if (value.get<std::string>() == names[i]) {
                    out = static_cast<E>(i);
                    return;
                }
            }
        }
        for (std::string_view name : EnumNames<E>::names)
            expected += (expected.empty() ? "" : ", ") + std::string(name);
        throw FieldError("expected one of: " + expected);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& out, const Json& value, FieldContext& context) {
        if (!value.is_array()) throw FieldError("expected an array");
        std::vector<T> result(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            try {
                FieldCodec<T>::read(result[i], value[i], context);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        out = std::move(result);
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
        if (!value.is_object()) throw FieldError("expected a record (an object with named fields)");
        for (const auto& [key, fieldValue] : value.items()) {
            const FieldOf<R>* field = nullptr;
            for (const auto& f : fields())
                if (f.name == key) field = &f;
            if (!field) throw FieldError("unknown record field \"" + key + "\"");
            try {
                field->read(out, fieldValue, context);
            } catch (const FieldError& e) {
                throw FieldError(key + ": " + e.what());
            }
        }
    }
};

template <>
struct FieldCodec<ResourcePath> {
    static void read(ResourcePath& out, const Json& value, FieldContext& context) {
        if (value.is_null()) {
            out = {};
            return;
        }
        if (!value.is_string()) throw FieldError("expected a resource path");
        out.path = value.get<std::string>();
        out.file = context.resource(out.path);
    }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static void read(Ref<GameObject>& out, const Json& value, FieldContext& context);
};

// A component reference: {"object": "id"} takes the first component of the
// field's type on that object; {"object": "id", "component": "TypeName"}
// takes the first one of that registered type.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(Ref<T>& out, const Json& value, FieldContext& context) {
        Component* found = fields_detail::componentReference(
            value, context, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
        out = Ref<T>(found ? dynamic_cast<T*>(found) : nullptr);
    }
};

}  // namespace bookar
