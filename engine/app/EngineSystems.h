#pragma once

namespace engine {

// Puts the engine's own frame systems (input, then widget events) into the world, once, and
// connects the script steps that drive them.
void installEngineSystems();

} // namespace engine
