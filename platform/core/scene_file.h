#pragma once
// Reads a scene file into staged objects (no lifecycle calls yet).
//
// { "scene": "boot",
//   "note": "optional free text",
//   "objects": [
//     { "id": "relay", "name": "Relay", "tag": "Untagged", "layer": 0, "active": true,
//       "parent": null,
//       "transform": { "position": [0, 0, 0], "euler": [0, 0, 0], "scale": [1, 1, 1] },
//       "components": [ { "type": "loadScene", "enabled": true,
//                         "fields": { "sceneToLoad": "CountryLoader" } } ] } ] }
//
// Only "name" of an object is required; "transform" may give "rotation"
// (x, y, z, w) instead of "euler", any length but not all zero. Children
// follow the order of the file. A root object with "template": true stays
// out of the running scene with its children: it is only copied (a field
// that refers to it gives the original of World::instantiate). Numbers must fit a 32-bit float, and no
// value may nest deeper than maxJsonNesting.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/math.h"

namespace bookar {

class ContentIndex;
class GameObject;
class Registry;
class World;

class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws SceneFileError naming the file and what is wrong; nothing is left
// staged then.
std::vector<GameObject*> stageSceneFile(const std::filesystem::path& file, const std::string& sceneName,
                                        World& world, Registry& registry, const ContentIndex& content);

// How the app reads the JSON files it is given (scenes, input timelines):
// one document, nested at most this deep, so that a hostile file cannot
// exhaust the stack of the code that walks or copies it.
constexpr int maxJsonNesting = 256;

class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws JsonReadError saying what is wrong: not JSON (and where), a number
// beyond the range of a double, or nesting deeper than maxJsonNesting.
nlohmann::json readJson(std::istream& in);

// A rotation written as a quaternion of any length, as a unit one; empty
// when it is all zero and so names no turn. Components must be finite.
std::optional<Quat> unitRotation(Quat written);

}  // namespace bookar
