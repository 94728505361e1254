#pragma once

namespace engine {

// The navigation meshes of an engine's scenes. None are built yet.
class Navigation {};

} // namespace engine
