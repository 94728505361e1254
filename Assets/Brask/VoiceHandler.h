#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <vector>

namespace engine {
class Text;
}

// Random voice lines: each call places one voice template, names it on one of two captions (even
// voices on the first, odd on the second, with the caption's tween played again) and asks for the
// next voice after the drawn index + 5 seconds. Setting StopGenrateVoices ends the chain.
class VoiceHandler : public engine::Behaviour {
public:
    static inline engine::Ref<VoiceHandler> instance;

    bool StopGenrateVoices = false;
    std::vector<engine::TemplateRef> Voices;
    engine::Ref<engine::Text> TextOne;
    engine::Ref<engine::Text> TextTwo;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;

    void GenerateVoice();
    // The next voice's index: drawn from the whole list.
    int drawVoice() const;
};
