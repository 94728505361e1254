#pragma once

namespace engine {

// The walker a navigation mesh is built for. The cell size 0 picks a third of the radius, coarser for
// very large scenes.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;  // the highest step it walks up
    float agentSlope = 45.0f; // degrees
    float cellSize = 0.0f;
};

} // namespace engine
