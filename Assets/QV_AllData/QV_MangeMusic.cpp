#include "QV_AllData/QV_MangeMusic.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(QV_MangeMusic);

void QV_MangeMusic::fields(engine::Fields& f) {
    f("btnMusic", btnMusic);
    f("musicSource", musicSource);
    f("GamePlayMusic", GamePlayMusic);
    f("GameMenuMusic", GameMenuMusic);
}

void QV_MangeMusic::ops(engine::Ops& o) {
    o("playGameMenuMusic", &QV_MangeMusic::playGameMenuMusic);
    o("playGamePlayMusic", &QV_MangeMusic::playGamePlayMusic);
}

void QV_MangeMusic::awake() {
    if (!instance) {
        instance = this;
        engine::Object::dontDestroyOnLoad(&object());
    } else if (instance != this) {
        // Only the newcomer's object is destroyed; the instance and whatever music it is playing
        // are left alone.
        engine::Object::destroy(&object());
    }
}

void QV_MangeMusic::start() {
    if (instance != this) return; // a later copy, on its way out
    playGameMenuMusic();
}

static void setOn(const engine::Ref<engine::Object>& obj, bool on, const char* field) {
    if (obj)
        obj->setActive(on);
    else
        engine::Log::warning(std::string("QV_MangeMusic: ") + field + " is not set");
}

void QV_MangeMusic::playGameMenuMusic() {
    // The other music goes off before this one comes on, so the switch does not overlap them.
    setOn(GamePlayMusic, false, "GamePlayMusic");
    setOn(GameMenuMusic, true, "GameMenuMusic");
}

void QV_MangeMusic::playGamePlayMusic() {
    setOn(GameMenuMusic, false, "GameMenuMusic");
    setOn(GamePlayMusic, true, "GamePlayMusic");
}

void QV_MangeMusic::btnclicksound_Onshot(const engine::AudioClip* clip) {
    if (!musicSource) {
        engine::Log::warning("QV_MangeMusic: musicSource is not set");
        return;
    }
    if (clip) musicSource->playOneShot(clip);
}

void QV_MangeMusic::playClick() {
    if (instance) instance->btnclicksound_Onshot(instance->btnMusic.get());
}
