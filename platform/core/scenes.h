#pragma once
// Scene loading by exact name.
//   load: the named scene replaces every open scene before the next frame.
//   loadInBackground: the current scene runs on for `backgroundFrames` more
//   frames, then the named scene replaces it in the same way.
// Objects marked to survive loads stay. A name missing from the index, or a
// file that cannot be read, logs an error and the current scene stays. A
// newer request replaces one still pending.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bookar {

class ContentIndex;
class GameObject;
class Log;
class Registry;
class World;

class Scenes {
public:
    Scenes(World& world, Registry& registry, const ContentIndex& content, Log& log);
    ~Scenes();

    bool load(std::string_view name) { return request(name, 0); }
    bool loadInBackground(std::string_view name) { return request(name, backgroundFrames); }

    const std::string& activeName() const { return active_; }
    bool exists(std::string_view name) const;
    bool switchPending() const { return !pending_.name.empty(); }

    // The first phase of every frame.
    void applyPending(int64_t frame);
    // Frames the current scene runs on after a background load was asked for.
    int backgroundFrames = 2;
    // Set by the loop: the frame being run (-1 before the first).
    int64_t currentFrame = -1;

private:
    bool request(std::string_view name, int extraFrames);
    struct Pending {
        std::string name;
        std::vector<GameObject*> objects;
        int64_t readyFrame = 0;
    };
    World& world_;
    Registry& registry_;
    const ContentIndex& content_;
    Log& log_;
    std::string active_;
    Pending pending_;
};

}  // namespace bookar
