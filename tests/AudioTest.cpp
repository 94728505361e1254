#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"

#include "ScopedEnv.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>
#include <optional>
#include <string>

using engine::AudioClip;
using engine::AudioDevice;
using engine::ClipLibrary;
using engine::Log;
using engine::Tone;
using engine::Wave;

namespace {

// Turns a missing clip into an exception that names it, so a misspelt name fails the test clearly
// instead of dereferencing null.
const AudioClip& clip(const char* name) {
    const AudioClip* c = ClipLibrary::get(name);
    if (!c) throw std::runtime_error(std::string("no clip ") + name);
    return *c;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        ASSERT_TRUE(AudioDevice::init(true));
        AudioDevice::resetPlayCounts();
    }
    // Pause and master volume are global, and the mixer test ends with the volume at 0.5. Both are
    // put back while the device is still open, so the next test starts at full volume.
    void TearDown() override {
        AudioDevice::setPaused(false);
        AudioDevice::setMasterVolume(1.0f);
        AudioDevice::shutdown();
    }
    // Must stay above engine_: members are built in this order and destroyed in reverse, so the
    // driver choice is in place before the engine exists and outlives it.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    engine::Engine engine_;
};

TEST_F(AudioTest, OpeningNeverFails) {
    // SetUp has already opened the device, so it is closed first; otherwise the driver settings
    // below would not be tried by a new opening.
    AudioDevice::shutdown();
    {
        ScopedEnv none("SDL_AUDIODRIVER", nullptr);
        EXPECT_TRUE(AudioDevice::init(true));
        EXPECT_EQ(AudioDevice::driverName(), "dummy") << "headless runs have no sound";
        AudioDevice::shutdown();
    }
    {
        // Here init is called with false and a driver name SDL does not know. It must still return
        // true, fall back to the dummy driver and log that it did.
        ScopedEnv broken("SDL_AUDIODRIVER", "no-such-driver");
        EXPECT_TRUE(AudioDevice::init(false));
        EXPECT_EQ(AudioDevice::driverName(), "dummy");
        EXPECT_TRUE(Log::contains("using the dummy driver"));
    }
}

TEST_F(AudioTest, PlayStopAndLoop) {
    int once = AudioDevice::play(clip("Tick"), false, 1.0f);
    int looped = AudioDevice::play(clip("Tick"), true, 1.0f);
    int stopped = AudioDevice::play(clip("Click"), false, 1.0f);
    ASSERT_GT(once, 0);
    EXPECT_NE(once, looped);
    EXPECT_TRUE(AudioDevice::isPlaying(once));
    EXPECT_TRUE(AudioDevice::isPlaying(stopped));
    AudioDevice::stop(stopped);
    EXPECT_FALSE(AudioDevice::isPlaying(stopped));
    AudioDevice::stop(0); // no voice: nothing happens

    // The dummy driver consumes sound on its own thread; the 30 ms tick ends, its loop does not.
    for (int waited = 0; AudioDevice::isPlaying(once) && waited < 5000; waited += 10)
        SDL_Delay(10);
    // The wait gives up after 500 sleeps of 10 ms, so this check tells a tick that ended from a
    // wait that timed out.
    EXPECT_FALSE(AudioDevice::isPlaying(once));
    EXPECT_TRUE(AudioDevice::isPlaying(looped));

    // A voice whose channel was reused is not revived by the newcomer.
    int reuse = AudioDevice::play(clip("Coin"), false, 1.0f);
    EXPECT_TRUE(AudioDevice::isPlaying(reuse));
    EXPECT_FALSE(AudioDevice::isPlaying(once));
    EXPECT_FALSE(AudioDevice::isPlaying(stopped));
    AudioDevice::stopAll();
    EXPECT_FALSE(AudioDevice::isPlaying(looped));
}

TEST_F(AudioTest, PlaysAreCountedEvenWithoutADevice) {
    AudioDevice::playOneShot(clip("Coin"), 1.0f);
    AudioDevice::playOneShot(clip("Coin"), 0.5f);
    AudioDevice::play(clip("Jump"), false, 1.0f);
    AudioDevice::shutdown();
    // With the device closed the call returns 0, the value for no voice, yet it still counts as a
    // play: two Coins before the shutdown and one after make 3. The counts therefore survive the
    // shutdown.
    EXPECT_EQ(AudioDevice::playOneShot(clip("Coin"), 1.0f), 0);
    EXPECT_EQ(AudioDevice::playCount("Coin"), 3);
    EXPECT_EQ(AudioDevice::playCount("Jump"), 1);
    EXPECT_EQ(AudioDevice::playCount("Win"), 0);
}

// A clip that a field names is made when it is first to be heard: not when played without a device
// (the play is counted all the same), and once when it plays on one.
TEST_F(AudioTest, NamedClipsAreMadeWhenFirstHeard) {
    int made = 0;
    ClipLibrary::registerMaker("HeardLater", [&made] {
        ++made;
        return AudioClip("HeardLater", std::vector<int16_t>(4410, 1000));
    });
    engine::AudioClipRef field;
    field.name = "HeardLater";
    AudioDevice::shutdown();
    EXPECT_EQ(AudioDevice::play(field, false, 1.0f), 0);
    EXPECT_EQ(AudioDevice::playCount("HeardLater"), 1);
    EXPECT_EQ(made, 0);
    ASSERT_TRUE(AudioDevice::init(true));
    EXPECT_GT(AudioDevice::play(field, false, 1.0f), 0);
    EXPECT_GT(AudioDevice::play(field, true, 0.5f), 0);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(AudioDevice::playCount("HeardLater"), 3);
}

TEST_F(AudioTest, ManyVoicesGrowTheChannels) {
    std::vector<int> voices;
    // SDL_mixer opens with 8 channels, so 40 voices need more. The clips loop so that none can end
    // by itself before the check, and a voice that lost its channel to a later one would fail it.
    for (int i = 0; i < 40; ++i)
        voices.push_back(AudioDevice::play(clip("MenuMusic"), true, 0.1f));
    EXPECT_TRUE(std::all_of(voices.begin(), voices.end(), AudioDevice::isPlaying));
}

TEST_F(AudioTest, MasterVolumeAndPauseReachTheMixer) {
    // The mixer keeps volume as a whole number from 0 to 128, so a volume read back can be off by
    // one step, about 0.008.
    constexpr float kStep = 1.0f / MIX_MAX_VOLUME;
    int music = AudioDevice::play(clip("MenuMusic"), true, 0.5f);
    EXPECT_NEAR(AudioDevice::effectiveVolume(music), 0.5f, kStep);
    AudioDevice::setMasterVolume(0.0f);
    EXPECT_EQ(AudioDevice::masterVolume(), 0.0f);
    EXPECT_EQ(AudioDevice::effectiveVolume(music), 0.0f);
    EXPECT_TRUE(AudioDevice::isPlaying(music));
    int quiet = AudioDevice::playOneShot(clip("Click"), 1.0f);
    EXPECT_EQ(AudioDevice::effectiveVolume(quiet), 0.0f);
    AudioDevice::setMasterVolume(0.5f);
    // The voice's own 0.5 survived the muting: 0.5 times the master's 0.5 gives 0.25. Storing only
    // the product would have left it at 0.
    EXPECT_NEAR(AudioDevice::effectiveVolume(music), 0.25f, kStep);
    AudioDevice::setVolume(music, 1.0f);
    EXPECT_NEAR(AudioDevice::effectiveVolume(music), 0.5f, kStep);
    // Stopped so that only the two looping music voices remain for the paused count below.
    AudioDevice::stop(quiet);

    AudioDevice::setPaused(true);
    // Started while paused, this voice must wait too, though the pause came before it existed.
    int late = AudioDevice::play(clip("GameplayMusic"), true, 1.0f);
    EXPECT_TRUE(AudioDevice::paused());
    EXPECT_EQ(Mix_Paused(-1), 2) << "both the playing and the newly started voice wait";
    EXPECT_TRUE(AudioDevice::isPlaying(music));
    EXPECT_NEAR(AudioDevice::effectiveVolume(late), 0.5f, kStep);
    AudioDevice::setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(AudioDevice::isPlaying(late));
}

TEST(ClipLibraryTest, BuiltInClips) {
    engine::Engine engine;
    for (const char* name : {"MenuMusic", "GameplayMusic"}) {
        ASSERT_NE(ClipLibrary::get(name), nullptr) << name;
        EXPECT_FLOAT_EQ(ClipLibrary::get(name)->length(), 8.0f) << name;
    }
    for (const char* name : {"Click", "Tick", "Coin", "Jump", "Whoosh", "Win", "Lose"}) {
        const AudioClip* c = ClipLibrary::get(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(c->length(), 0.0f) << name;
        EXPECT_LT(c->length(), 2.0f) << name;
        // Compares magnitudes because the peak may be negative. The samples widen to int before
        // std::abs, so even -32768 has a valid magnitude.
        auto loudest = std::max_element(c->samples().begin(), c->samples().end(),
                                        [](int16_t x, int16_t y) { return std::abs(x) < std::abs(y); });
        EXPECT_GT(std::abs(*loudest), 3000) << name << " is audible";
    }
    Log::clear();
    EXPECT_EQ(ClipLibrary::get("Missing"), nullptr);
    EXPECT_TRUE(Log::contains("no clip named \"Missing\""));

    ClipLibrary::add(AudioClip("Custom", {1, 2, 3}));
    EXPECT_EQ(ClipLibrary::get("Custom")->samples().size(), 3u);
}

TEST(ClipLibraryTest, RegisteredMakersMakeTheirClipOnceWhenFirstAskedFor) {
    int made = 0;
    // The maker refers to the local counter, so it must not run after this test returns. The
    // clip's length shows which run made it: 10 samples for the first, 20 for a second.
    ClipLibrary::registerMaker("MadeOnDemand", [&made] {
        ++made;
        return AudioClip("MadeOnDemand", std::vector<int16_t>(static_cast<size_t>(made) * 10, 1));
    });
    const auto names = ClipLibrary::names();
    EXPECT_NE(std::find(names.begin(), names.end(), "MadeOnDemand"), names.end())
        << "listed before it is made";
    EXPECT_EQ(made, 0);
    const AudioClip* first = ClipLibrary::get("MadeOnDemand");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ClipLibrary::get("MadeOnDemand"), first);
    EXPECT_EQ(made, 1);
    // A new maker for a clip already made replaces it where it is, so that fields holding it stay valid.
    ClipLibrary::registerMaker("MadeOnDemand", [] { return AudioClip("MadeOnDemand", {7}); });
    // The address is the same but the old pointer now sees 1 sample instead of 10, so the contents
    // were replaced in place.
    EXPECT_EQ(ClipLibrary::get("MadeOnDemand"), first);
    EXPECT_EQ(first->samples().size(), 1u);
}

TEST(AudioClipTest, SynthMixesTonesIntoAValidWave) {
    const Tone tones[] = {{.start = 0.0f, .duration = 0.5f, .frequency = 441.0f, .volume = 0.5f},
                          {.start = 0.25f,
                           .duration = 10.0f,
                           .frequency = 200.0f,
                           .volume = 0.25f,
                           .wave = Wave::Square}}; // cut at the clip's end
    AudioClip a = AudioClip::synth("A", 1.0f, tones);
    AudioClip b = AudioClip::synth("B", 1.0f, tones);
    EXPECT_EQ(a.samples(), b.samples()) << "the same tones give the same samples";
    EXPECT_NE(a.id(), b.id());
    // One second at 44100 samples a second. Index 1025 below is ten periods of 100 plus a quarter,
    // and lies before the square wave starts at index 11025, so only the sine is measured there.
    ASSERT_EQ(a.samples().size(), 44100u);
    // 441 Hz is 100 samples a period: a quarter period in, the sine is at its peak (after the attack).
    EXPECT_NEAR(a.samples()[1025], 16383, 40);
    // Index 44000 is about 0.998 s. The sine stopped at 0.5 s, so the level is the square's 0.25
    // of full scale, about 8192, with either sign.
    EXPECT_NEAR(std::abs(a.samples()[44000]), 0.25 * 32767, 40) << "only the square is left";

    std::vector<uint8_t> wav = a.toWav();
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // The 1 makes SDL close the stream after loading. The stream reads straight from wav without
    // copying, so wav must live through this call.
    ASSERT_NE(
        SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec, &data, &bytes),
        nullptr)
        << SDL_GetError();
    EXPECT_EQ(spec.freq, 44100);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    // Two bytes a sample gives 88200 bytes. This has to stop the test on a mismatch, because the
    // memcmp below reads that many bytes from both buffers.
    ASSERT_EQ(bytes, 2 * a.samples().size());
    EXPECT_EQ(std::memcmp(data, a.samples().data(), bytes), 0);
    SDL_FreeWAV(data);
}

} // namespace
