#pragma once
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class AnimationCurve;
struct DrivenValue;

// Runs an engine's tweens (see Tween), in the order they were made. Main thread only.
class Tweens {
public:
    Tweens();
    ~Tweens();

    // Step 4 of the frame, after the calls by operation name: every playing tween advances by the
    // frame's game time (its real time for unscaled ones).
    void update(float dt);

    size_t activeCount() const;

    // The engine's side of Tween (its factories and handle operations reach these).
    struct Record;
    Tween add(TweenKind kind, Object* object, Component* component, const glm::vec4& to, float duration);
    Record* find(uint64_t id);
    const Record* find(uint64_t id) const;
    void restart(Record& r);
    void complete(Record& r);
    void kill(Record& r);
    int killAll(const Object& target);

    struct Record {
        uint64_t id = 0;
        TweenKind kind = TweenKind::Value;
        Ref<Object> object;       // the target object (transform kinds)
        Ref<Component> component; // the target component (its value's kinds), or the owner of a Value tween
        const DrivenValue* value = nullptr; // the component's value that it drives
        bool tiedToComponent = false;
        std::function<void(float)> setter;
        glm::vec4 from{0.0f}, to{0.0f};           // this loop's ends
        glm::vec4 firstFrom{0.0f}, firstTo{0.0f}; // the first loop's, for restarts
        glm::vec4 givenTo{0.0f};
        bool fromGiven = false;
        bool relative = false;
        float duration = 1.0f;
        float delay = 0.0f;
        float delayLeft = 0.0f;
        float elapsed = 0.0f;
        Ease ease = Ease::OutQuad;
        std::shared_ptr<AnimationCurve> curve;
        int loops = 1;
        int loopsDone = 0;
        LoopType loopType = LoopType::Restart;
        bool backward = false;
        bool unscaled = false;
        bool autoKill = true;
        bool playing = true;
        bool started = false;
        bool completed = false;
        bool killed = false;
        std::vector<std::function<void()>> onComplete;
    };

private:
    bool targetAlive(const Record& r) const;
    glm::vec4 read(const Record& r) const;
    void write(Record& r, const glm::vec4& v);
    void begin(Record& r);
    void apply(Record& r, float progress);
    void finish(Record& r);
    void compact();

    std::vector<std::unique_ptr<Record>> records_;
    std::unordered_map<uint64_t, Record*> byId_;
    uint64_t nextId_ = 1;
};

} // namespace engine
