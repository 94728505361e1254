/*
 * Runs a self-renewing chain: GenerateVoice draws an index, books its own next call, then places
 * the template and updates a caption. The first call has to come from outside, directly or through
 * the op. StopGenrateVoices is read only as a call begins, so a call already booked still arrives
 * and ends there.
 */
#include "Brask/VoiceHandler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(VoiceHandler);

namespace {
constexpr float kBaseDelay = 5.0f; // the next voice comes after the drawn index + this many seconds
}

void VoiceHandler::fields(engine::Fields& f) {
    f("StopGenrateVoices", StopGenrateVoices);
    f("Voices", Voices);
    f("TextOne", TextOne);
    f("TextTwo", TextTwo);
}

void VoiceHandler::ops(engine::Ops& o) {
    o("GenerateVoice", &VoiceHandler::GenerateVoice);
}

void VoiceHandler::awake() {
    instance = this;
}

int VoiceHandler::drawVoice() const {
    return engine::Random::range(0, static_cast<int>(Voices.size()));
}

void VoiceHandler::GenerateVoice() {
    if (StopGenrateVoices) return;
    if (Voices.empty()) {
        engine::Log::warning("VoiceHandler on \"" + object().path() + "\": no voice templates");
        return;
    }
    const int k = drawVoice();
    // Booked before the template and captions are checked, so an empty entry or a missing caption
    // costs one voice and not the chain. Index 3 books the next call in 8 seconds.
    invoke("GenerateVoice", static_cast<float>(k) + kBaseDelay);
    const engine::TemplateRef& voice = Voices[static_cast<size_t>(k)];
    if (!voice) return; // the loader has reported the missing file
    engine::Object* placed = voice->instantiate(transform().position(), glm::quat(1, 0, 0, 0));
    engine::Text* caption = (k % 2 == 0 ? TextOne : TextTwo).get();
    if (!placed || !caption) return;
    caption->text = placed->name;
    if (auto* tween = caption->object().getComponent<engine::TweenAnimation>()) tween->Restart();
}
