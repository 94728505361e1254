/*
 * Owns a scene's root objects and keeps the name, build index and file it came from. Roots enter
 * through addRoot and leave through removeRoot, which hands ownership back to the caller.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

// A loaded scene: its name, build index (-1 when not in the build list) and root objects.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    // Defined in Scene.cpp, where Object is complete, as deleting the roots requires.
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& file() const { return file_; }
    void setFile(std::string f) { file_ = std::move(f); }
    bool live() const { return live_; }

    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    Object* addRoot(std::unique_ptr<Object> object);
    std::unique_ptr<Object> removeRoot(Object* object);
    Object* findRoot(const std::string& name) const;

private:
    friend class World;
    friend class Object;
    std::string name_;
    int buildIndex_;
    std::string file_;
    // No member of Scene sets this; it is left to the friend classes.
    bool live_ = false;
    std::vector<std::unique_ptr<Object>> roots_;
};

} // namespace engine
