#pragma once
// What a field reader may ask of the scene being loaded, and the readers of
// fields that name a resource in the content folders.
#include <filesystem>
#include <string>

#include "platform/base/fields.h"
#include "platform/base/resource_path.h"

namespace bookar {

class FieldContext {
public:
    virtual ~FieldContext() = default;
    // The object with this id in the scene file; throws FieldError if none.
    virtual GameObject& object(const std::string& id) = 0;
    // The file of a resource path inside the content folders; throws FieldError if none.
    virtual std::filesystem::path resource(const std::string& path) = 0;
};

namespace fields_detail {
// The file of a resource path value; `expected` names what it must be.
std::filesystem::path resourceFile(const Json& value, FieldContext& context, const char* expected);
// A resource path value found in the content folders, or an empty one for
// null; `expected` names what it must be.
ResourcePath optionalResource(const Json& value, FieldContext& context, const char* expected);
// Reads a field holding a resource loaded when the scene loads: null for
// none, else its path, made by `load(file, path)`; a `LoadError` that `load`
// throws becomes the field's error.
template <class LoadError, class Pointer, class Load>
void readLoaded(Pointer& out, const Json& value, FieldContext& context, const char* expected, Load load) {
    const ResourcePath resource = optionalResource(value, context, expected);
    out = nullptr;
    if (resource.empty()) return;
    try {
        out = load(resource.file, resource.path);
    } catch (const LoadError& e) {
        throw FieldError(e.what());
    }
}
}  // namespace fields_detail

}  // namespace bookar
