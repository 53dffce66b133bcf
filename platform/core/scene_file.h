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
// (x, y, z, w) instead of "euler". Children follow the order of the file.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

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

}  // namespace bookar
