#pragma once
// What a component's header needs to declare how it describes itself: the
// builders, declared only. Their definitions, and the field readers behind
// them, are in registry.h and fields.h, which only .cpp files need.
namespace bookar {

class Component;

template <class T, class Target>
class FieldList;
// The builder a plain record's `describe` gets.
template <class R>
using RecordBuilder = FieldList<R, R>;
// The builder a component type's `describe` gets.
template <class T>
class TypeBuilder;

// Specialise with `static constexpr std::array names{...}` (in declared order)
// to store an enum by name.
template <class E>
struct EnumNames;

}  // namespace bookar
