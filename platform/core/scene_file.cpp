/*
 * Turns a scene's JSON into staged world objects. stageSceneFile parses the file with readJson,
 * then a SceneReader goes over the objects three times: it creates them with their components,
 * sets parents and transforms, and fills the fields. Parents and references name objects by id,
 * and an id may stand later in the file, so each pass needs the one before it to be complete. The
 * passes share the id map and `staged`, whose entry i belongs to objects[i]. An exception in them
 * discards what was staged and comes out as a SceneFileError with the place.
 */
#include "platform/core/scene_file.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/base/field_context.h"
#include "platform/base/fields.h"
#include "platform/core/content.h"
#include "platform/core/world.h"

namespace bookar {

// The scene reader's way into the world's staging.
class SceneStaging {
public:
    static GameObject& stage(World& world, std::string name) { return world.stageObject(std::move(name)); }
    static void markTemplate(World& world, GameObject& object) { world.markTemplate(object); }
    static void discard(World& world, const std::vector<GameObject*>& staged) { world.discardStaged(staged); }
};

namespace {

// The reader is itself the FieldContext: in the last pass the field codecs call back into `object`
// and `resource`. One reader serves one scene, because its ids and staged objects are not reset.
class SceneReader : public FieldContext {
public:
    SceneReader(World& world, Registry& registry, const ContentIndex& content)
        : world_(world), registry_(registry), content_(content) {}

    // Finds only objects that gave an "id"; a name is not enough. Parents are looked up here too.
    GameObject& object(const std::string& id) override {
        auto found = byId_.find(id);
        if (found == byId_.end()) throw FieldError("no object with id \"" + id + "\" in this scene");
        return *found->second;
    }

    // Refuses an empty path, a leading slash, backslashes and ".." as a path part before asking
    // the content index: "a/../b" is refused, "a..b" goes on to the lookup. A refused path and a
    // missing one give the same message.
    std::filesystem::path resource(const std::string& path) override {
        bool unsafe = path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
                      path == ".." || path.starts_with("../") || path.find("/../") != std::string::npos ||
                      path.ends_with("/..");
        std::optional<std::filesystem::path> file = unsafe ? std::nullopt : content_.resource(path);
        if (!file) throw FieldError("no resource \"" + path + "\" in the content folders");
        return *file;
    }

    void read(const Json& scene, const std::string& sceneName) {
        if (!scene.is_object()) throw FieldError("the file must hold one JSON object");
        allowOnly(scene, {"scene", "note", "objects"}, "the scene");
        if (!scene.contains("scene") || !scene["scene"].is_string())
            throw FieldError("\"scene\" must give the scene's name");
        if (scene["scene"] != sceneName)
            throw FieldError("it names the scene \"" + scene["scene"].get<std::string>() +
                             "\", but its file is indexed as \"" + sceneName + "\"");
        // A scene without "objects" is valid and stages nothing.
        const Json& objects = member(scene, "objects");
        if (!objects.is_array()) throw FieldError("\"objects\" must be an array");

        // First every object and component with its defaults, so that
        // references in fields can name any object of the scene.
        for (size_t i = 0; i < objects.size(); ++i) {
            where = "objects[" + std::to_string(i) + "]";
            makeObject(objects[i]);
        }
        // The index pairs entry and object, because makeObject adds exactly one object to `staged`
        // or throws.
        for (size_t i = 0; i < objects.size(); ++i) {
            where = "objects[" + std::to_string(i) + "]";
            placeObject(objects[i], *staged[i]);
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            where = "objects[" + std::to_string(i) + "] \"" + staged[i]->name + "\"";
            readFields(objects[i], *staged[i]);
        }
    }

    // Both members are read by stageSceneFile after an exception: `where` tells the place and
    // stays empty until the first object, `staged` lists what to discard.
    std::string where;
    std::vector<GameObject*> staged;

private:
    // The member, or an empty array when it is absent; never a copy.
    static const Json& member(const Json& value, const char* key) {
        // Static, so that the returned reference outlives the call.
        static const Json none = Json::array();
        auto found = value.find(key);
        return found == value.end() ? none : *found;
    }

    static void allowOnly(const Json& value, std::initializer_list<const char*> keys, const std::string& what) {
        for (const auto& [key, item] : value.items()) {
            bool known = false;
            for (const char* allowed : keys) known = known || key == allowed;
            if (!known) throw FieldError("unknown key \"" + key + "\" in " + what);
        }
    }

    // Reads an optional value with the same codec that component fields use. Only an absent key
    // gives the fallback; an explicit null still goes to the codec. NoContext throws on any
    // reference or resource, and the key is put in front of the codec's message.
    template <class T>
    static T get(const Json& value, const char* key, T fallback) {
        if (!value.contains(key)) return fallback;
        T result{};
        struct NoContext : FieldContext {
            GameObject& object(const std::string&) override { throw FieldError("no references here"); }
            std::filesystem::path resource(const std::string&) override { throw FieldError("no resources here"); }
        } none;
        try {
            FieldCodec<T>::read(result, value[key], none);
        } catch (const FieldError& e) {
            throw FieldError(std::string(key) + ": " + e.what());
        }
        return result;
    }

    void makeObject(const Json& entry) {
        if (!entry.is_object()) throw FieldError("an object must be a JSON object");
        allowOnly(entry, {"id", "name", "tag", "layer", "active", "template", "parent", "transform", "components"},
                  "an object");
        if (!entry.contains("name") || !entry["name"].is_string()) throw FieldError("\"name\" must be a text");
        GameObject& object = SceneStaging::stage(world_, entry["name"].get<std::string>());
        // Recorded before the other keys are read, so that an error in any of them still lets the
        // caller discard this object.
        staged.push_back(&object);
        object.tag = get<std::string>(entry, "tag", "Untagged");
        object.layer = get<int32_t>(entry, "layer", 0);
        if (object.layer < 0 || object.layer > 31) throw FieldError("layer must be 0 to 31");
        object.setActive(get<bool>(entry, "active", true));
        if (get<bool>(entry, "template", false)) {
            // A null parent counts as none, as it does in placeObject.
            if (entry.contains("parent") && !entry["parent"].is_null())
                throw FieldError("a template must be a root object (no \"parent\")");
            SceneStaging::markTemplate(world_, object);
        }
        if (entry.contains("id")) {
            std::string id = get<std::string>(entry, "id", "");
            // emplace leaves an id that is already taken alone and reports it, so a duplicate
            // stops the load instead of silently changing what references point to.
            if (!byId_.emplace(id, &object).second) throw FieldError("the id \"" + id + "\" is used twice");
        }
        const Json& components = member(entry, "components");
        if (!components.is_array()) throw FieldError("\"components\" must be an array");
        for (size_t c = 0; c < components.size(); ++c) {
            const Json& component = components[c];
            std::string place = "components[" + std::to_string(c) + "]";
            if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
                throw FieldError(place + " must name its \"type\"");
            allowOnly(component, {"type", "enabled", "fields"}, place);
            const ComponentType* type = registry_.find(component["type"].get<std::string>());
            if (!type) throw FieldError(place + ": unknown component type \"" + component["type"].get<std::string>() + "\"");
            // One component per entry, in the order of the file: readFields finds it again by the
            // same index.
            Component& made = world_.addComponent(object, *type);
            made.setEnabled(get<bool>(component, "enabled", true));
        }
    }

    // Runs once all objects exist, so a child may stand before its parent in the file.
    void placeObject(const Json& entry, GameObject& object) {
        if (entry.contains("parent") && !entry["parent"].is_null()) {
            if (!entry["parent"].is_string()) throw FieldError("\"parent\" must be an object id or null");
            GameObject& parent = this->object(entry["parent"].get<std::string>());
            // Links are made one by one, so a cycle shows at the entry that would close it: once a
            // is under b, giving b the parent a fails.
            if (!object.transform.setParent(&parent.transform, false))
                throw FieldError("parent \"" + entry["parent"].get<std::string>() + "\" would make a cycle");
        }
        // Without "transform" the object keeps the values it was created with. If it is there,
        // each key left out is set to its default: position 0, scale 1, identity rotation.
        if (!entry.contains("transform")) return;
        const Json& transform = entry["transform"];
        if (!transform.is_object()) throw FieldError("\"transform\" must be an object");
        allowOnly(transform, {"position", "euler", "rotation", "scale"}, "the transform");
        if (transform.contains("euler") && transform.contains("rotation"))
            throw FieldError("the transform gives both \"euler\" and \"rotation\"");
        object.transform.localPosition = get<Vec3>(transform, "position", Vec3(0));
        object.transform.localScale = get<Vec3>(transform, "scale", Vec3(1));
        if (transform.contains("euler"))
            object.transform.localRotation = fromEuler(get<Vec3>(transform, "euler", Vec3(0)));
        else if (std::optional<Quat> rotation = unitRotation(get<Quat>(transform, "rotation", identityRotation())))
            object.transform.localRotation = *rotation;
        else
            throw FieldError("rotation: must not be all zero");
    }

    void readFields(const Json& entry, GameObject& object) {
        const Json& components = member(entry, "components");
        for (size_t c = 0; c < components.size(); ++c) {
            // Relies on makeObject having added the components in this order.
            Component& component = *object.components()[c];
            const ComponentType& type = component.type();
            if (!components[c].contains("fields")) continue;
            const Json& fields = components[c]["fields"];
            std::string place = "component " + type.name;
            if (!fields.is_object()) throw FieldError(place + ": \"fields\" must be an object");
            // nlohmann::json keeps keys sorted, so fields are read in order of name, not in the
            // order of the file.
            for (const auto& [name, value] : fields.items()) {
                const FieldOf<Component>* field = type.field(name);
                if (!field) throw FieldError(place + ": no field \"" + name + "\"");
                try {
                    field->read(component, value, *this);
                } catch (const FieldError& e) {
                    // Each level adds its place, so the full message reads like: scene file F:
                    // objects[2] "Relay": component loadScene field sceneToLoad: what is wrong.
                    throw FieldError(place + " field " + name + ": " + e.what());
                }
            }
        }
    }

    World& world_;
    Registry& registry_;
    const ContentIndex& content_;
    std::map<std::string, GameObject*> byId_;
};

}  // namespace

namespace {

// Whether the text nests containers deeper than the limit, counting the
// brackets outside strings. Checked before parsing: a depth callback of the
// parser would make it rescan each array on every object it closes.
bool nestsTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // `depth` counts the containers open now. With a limit of 256, the 256th open bracket
            // is accepted and the 257th returns true.
            if (depth >= maxJsonNesting) return true;
            ++depth;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // Kinds of bracket are not matched; that is left to the parser. The count stops at 0,
            // since stray closing brackets would otherwise make room for deeper nesting later.
            --depth;
        }
    }
    return false;
}

}  // namespace

Json readJson(std::istream& in) {
    // The parser itself keeps its levels on the heap; the limit protects
    // whatever walks or copies the result recursively.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (nestsTooDeep(text)) throw JsonReadError("nested deeper than " + std::to_string(maxJsonNesting) + " levels");
    // parse_error derives from Json::exception, so its handler must come first or the general one
    // would take it.
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw JsonReadError(std::string("not valid JSON (") + e.what() + ")");
    } catch (const Json::exception& e) {
        // A number beyond the range of a double is the one other way to fail.
        throw JsonReadError(std::string("cannot be read (") + e.what() + ")");
    }
}

std::optional<Quat> unitRotation(Quat written) {
    // In double precision the squares of any float neither overflow nor
    // vanish, so the length is exact enough for every non-zero quaternion.
    glm::dquat q(written);
    double length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A NaN or infinite component also ends here, as the length is then not finite.
    if (length == 0 || !std::isfinite(length)) return std::nullopt;
    // Divides in double and narrows last: (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
    return Quat(q / length);
}

std::vector<GameObject*> stageSceneFile(const std::filesystem::path& file, const std::string& sceneName,
                                        World& world, Registry& registry, const ContentIndex& content) {
    std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneFileError("scene file " + name + ": cannot be read");
    Json scene;
    try {
        scene = readJson(in);
    } catch (const JsonReadError& e) {
        throw SceneFileError("scene file " + name + ": " + e.what());
    }
    // Declared outside the try block, because the handler needs its `where` and `staged`.
    SceneReader reader(world, registry, content);
    try {
        reader.read(scene, sceneName);
    } catch (const std::exception& e) {
        // FieldError says what is wrong; anything else is still the file's fault.
        SceneStaging::discard(world, reader.staged);
        // Empty when the fault lies in the scene's own keys, before any object was reached.
        std::string place = reader.where.empty() ? "" : reader.where + ": ";
        throw SceneFileError("scene file " + name + ": " + place + e.what());
    }
    // One object per entry in the order of the file, templates and children included.
    return reader.staged;
}

}  // namespace bookar
