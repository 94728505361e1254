/*
 * Runs a race level for a set simulated time and prints where the player and rivals are about once
 * a simulated second. It asserts nothing itself; the printed table is the result. TRACE_SCENE,
 * TRACE_SECONDS and TRACE_FPS replace the defaults of RaceLevel0, 60 seconds and 60 frames per
 * second.
 */
#include "GameScenesFixture.h"
#include "Scripts/Enemy.h"
#include "Scripts/PlayerScript.h"
#include "Scripts/DistanceMeter.h"
#include "Tovin_Characters/GameManager.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include <cstdio>
#include <cstdlib>

class TmpTrace : public GameScenesFixture {};

TEST_F(TmpTrace, Course) {
    const char* scene = std::getenv("TRACE_SCENE");
    const char* secs = std::getenv("TRACE_SECONDS");
    const char* fps = std::getenv("TRACE_FPS");
    std::string err;
    engine::SceneManager::useBuild("race", err);
    load(scene ? scene : "RaceLevel0");
    frames(2);
    GameManager::Instance->StartGame();
    const double dt = 1.0 / (fps ? std::atof(fps) : 60.0);
    const int total = static_cast<int>((secs ? std::atof(secs) : 60.0) / dt);
    auto* p = PlayerScript::instance.get();
    auto rivals = engine::Object::findObjectsOfType<Enemy>(true);
    // The bound is inclusive: with the defaults total is 3600, so 3601 passes print both t=0 and
    // t=60.
    for (int i = 0; i <= total; ++i) {
        if (i % static_cast<int>(1.0 / dt) == 0) {
            std::printf("t=%3.0f P z=%6.1f x=%5.2f y=%5.2f v=%4.1f %s |", i * dt, p->transform().position().z,
                        p->transform().position().x, p->transform().position().y, p->forwardMoveSpeed,
                        p->getComponent<DistanceMeter>()->positionInRace == 1 ? "1st" : "   ");
            // F marks an inactive rival, v one below y = -3.
            for (auto* r : rivals)
                std::printf(" %5.1f/%4.1f%s%s", r->transform().position().z, r->transform().position().x,
                            r->object().activeSelf() ? "" : "F", r->transform().position().y < -3 ? "v" : "");
            std::printf("\n");
        }
        frames(1, dt);
    }
}
