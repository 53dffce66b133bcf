/*
 * Keeps a type-erased description of each component type. Registry::add sets the factory and
 * hooks, then runs the type's `describe` with a TypeBuilder that fills in the name, fields,
 * handlers and routines. Later callers find the description by name and work on a plain
 * Component&. The stored handlers and routines cast that reference down without a check, so they
 * must only be given components of the type they were registered for.
 */
#pragma once
// The registry of component types. Each type describes itself once, in its
// own file, through a static `describe` function:
//
//   void loadScene::describe(TypeBuilder<loadScene>& type) {
//       type.name("loadScene").field("sceneToLoad", &loadScene::sceneToLoad);
//   }
//
// Scene files and by-name calls (handlers, messages, routines) go through
// the registry only.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/fields.h"
#include "platform/base/routine.h"
#include "platform/core/component.h"
#include "platform/core/reference_fields.h"

namespace bookar {

class GameObject;
struct MessageArgument;

namespace registry_detail {
// The kinds of value a MessageArgument holds.
template <class V>
concept MessageValue = std::is_same_v<V, bool> || std::is_same_v<V, int32_t> || std::is_same_v<V, float> ||
                       std::is_same_v<V, std::string> || std::is_same_v<V, GameObject*>;
// The argument's value if it holds a V, else nullptr.
template <MessageValue V>
const V* argumentAs(const MessageArgument& argument);
}  // namespace registry_detail

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    uint32_t hooks = 0;
    std::vector<FieldOf<Component>> fields;
    std::map<std::string, std::function<void(Component&, const MessageArgument&)>, std::less<>> handlers;
    std::map<std::string, std::function<Routine(Component&)>, std::less<>> routines;

    const FieldOf<Component>* field(std::string_view fieldName) const;
};

template <class T>
class TypeBuilder : public FieldList<T, Component> {
public:
    explicit TypeBuilder(ComponentType& type) : FieldList<T, Component>(type.fields), type_(type) {}

    TypeBuilder& name(std::string typeName) {
        type_.name = std::move(typeName);
        return *this;
    }
    // Returns the TypeBuilder, so that `handler` and `routine` can follow in the same chain. The
    // member may also belong to a base class of T.
    template <class F, class Owner>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& field(std::string fieldName, F Owner::*member) {
        FieldList<T, Component>::field(std::move(fieldName), member);
        return *this;
    }
    // A method without a parameter runs whatever argument is passed. Registering a name again
    // replaces the earlier handler.
    TypeBuilder& handler(std::string handlerName, void (T::*method)()) {
        type_.handlers[std::move(handlerName)] = [method](Component& c, const MessageArgument&) {
            (static_cast<T&>(c).*method)();
        };
        return *this;
    }
    // Value is A without reference and const, so a method taking `const std::string&` looks for a
    // std::string. Kinds are not converted: an int32_t sent to a float handler throws.
    template <class A>
    TypeBuilder& handler(std::string handlerName, void (T::*method)(A)) {
        using Value = std::decay_t<A>;
        type_.handlers[handlerName] = [method, handlerName](Component& c, const MessageArgument& argument) {
            const Value* value = registry_detail::argumentAs<Value>(argument);
            if (!value) throw std::invalid_argument("handler " + handlerName + " called with the wrong kind of argument");
            (static_cast<T&>(c).*method)(*value);
        };
        return *this;
    }
    TypeBuilder& routine(std::string routineName, Routine (T::*method)()) {
        type_.routines[std::move(routineName)] = [method](Component& c) {
            return (static_cast<T&>(c).*method)();
        };
        return *this;
    }

private:
    ComponentType& type_;
};

class Registry {
public:
    // Registers T (once; later calls return the same type).
    template <class T>
    const ComponentType& add();
    const ComponentType* find(std::string_view typeName) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    // Points to the descriptions owned by `byName_`. They live on the heap, so the addresses hold
    // while the maps grow.
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

// The name is known only once `describe` has run, so the checks on it come after. If they throw,
// both maps are still untouched and the local pointer frees the description.
template <class T>
const ComponentType& Registry::add() {
    auto known = byType_.find(typeid(T));
    if (known != byType_.end()) return *known->second;
    auto type = std::make_unique<ComponentType>();
    type->create = [] { return std::make_unique<T>(); };
    type->hooks = hooksOverriddenBy<T>();
    TypeBuilder<T> builder(*type);
    T::describe(builder);
    if (type->name.empty()) throw std::logic_error("a component type describes itself without a name");
    if (byName_.count(type->name)) throw std::logic_error("two component types named " + type->name);
    const ComponentType& added = *type;
    byType_.emplace(typeid(T), &added);
    // Moving the pointer leaves the description where it is, so `added` and the entry in `byType_`
    // stay valid.
    byName_.emplace(type->name, std::move(type));
    return added;
}

}  // namespace bookar
