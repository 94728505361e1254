#pragma once
#include "engine/app/RunOptions.h"
#include "engine/app/WindowPresentation.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// The presentation of a headless run at a window size, drawing offscreen as the program does.
inline std::unique_ptr<engine::WindowPresentation> headlessPresentation(glm::ivec2 size) {
    engine::RunOptions o;
    o.headless = true;
    o.width = size.x;
    o.height = size.y;
    auto presentation = std::make_unique<engine::WindowPresentation>();
    std::string error;
    EXPECT_TRUE(presentation->open(o, error)) << error;
    return presentation;
}

// Draws the world as it stands and keeps its picture (for a screenshot) and its interface's readout.
inline void drawKept(engine::WindowPresentation& presentation) {
    std::string error;
    presentation.keepNextFrame();
    EXPECT_TRUE(presentation.drawFrame(error)) << error;
}
