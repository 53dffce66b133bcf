#pragma once
// Physics quantities as a scene gives them: read and written like the float
// or vector they hold, but refused when a scene is read if the simulation
// cannot take them (a negative mass, a size of zero), so that a bad scene
// fails to load with the object and field named instead of upsetting the
// solver. Values set in code are the caller's to keep in range.
#include <type_traits>

#include "platform/base/fields.h"
#include "platform/base/math.h"

namespace bookar {

// Every component at least zero.
struct NotNegative {
    static bool holds(float v) { return v >= 0; }
    static constexpr const char* rule = "must not be negative";
};
// Every component above zero.
struct AboveZero {
    static bool holds(float v) { return v > 0; }
    static constexpr const char* rule = "must be above zero";
};

template <class T, class Rule>
struct Bounded {
    T value{};
    Bounded() = default;
    Bounded(T v) : value(v) {}  // NOLINT: assigned from a plain value like the value itself
    operator const T&() const { return value; }  // NOLINT

    static bool inRange(const T& v) {
        if constexpr (std::is_same_v<T, float>) {
            return Rule::holds(v);
        } else {
            for (glm::length_t i = 0; i < T::length(); ++i)
                if (!Rule::holds(v[i])) return false;
            return true;
        }
    }
};

template <class T, class Rule>
struct FieldCodec<Bounded<T, Rule>> {
    static void read(Bounded<T, Rule>& out, const Json& value, FieldContext& context) {
        T read{};
        FieldCodec<T>::read(read, value, context);
        if (!Bounded<T, Rule>::inRange(read)) throw FieldError(Rule::rule);
        out.value = read;
    }
    static void write(const Bounded<T, Rule>& value, Json& out) { FieldCodec<T>::write(value.value, out); }
};

}  // namespace bookar
