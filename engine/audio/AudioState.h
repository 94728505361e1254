#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

// An engine's sound output: the mixer's channels and the listener (read through AudioDevice).
// Closes the device when the engine ends.
class AudioState {
public:
    struct Channel {
        int voice = 0;
        float volume = 1.0f; // the voice's own
    };

    AudioState() = default;
    AudioState(const AudioState&) = delete;
    AudioState& operator=(const AudioState&) = delete;
    ~AudioState();
    void close();

    bool open = false;
    std::vector<Channel> channels;
    std::unordered_map<uint64_t, Mix_Chunk*> chunks; // by clip id
    int nextVoice = 1;
    float master = 1.0f;
    bool paused = false;
    std::map<std::string, int, std::less<>> counts;
    bool warnedSilent = false;
};

} // namespace engine
