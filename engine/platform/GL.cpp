#include "engine/platform/GL.h"

#include <SDL.h>

namespace engine::gl {

#define PARKOUR_GL_DEFINE(type, name) type name = nullptr;
PARKOUR_GL_FUNCTIONS(PARKOUR_GL_DEFINE)
#undef PARKOUR_GL_DEFINE

std::string load() {
    std::string missing;
#define PARKOUR_GL_FETCH(type, name)                                                                         \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                        \
    if (!name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
    PARKOUR_GL_FUNCTIONS(PARKOUR_GL_FETCH)
#undef PARKOUR_GL_FETCH
    return missing;
}

} // namespace engine::gl
