#pragma once

#include <cstddef>

namespace mireluneoverlays {

// The values the glow's fragment function reads every frame: the std140 block
// "ThinkingGlowUniforms" of ThinkingGlowShaders.glsl, bound at 0.
struct ThinkingGlowUniforms {
    float resolution[2] = {0, 0};  // the drawable, pixels
    float viewSize[2] = {0, 0};    // the view, points
    float time = 0;                // seconds, wrapped at 4096
    float cornerRadius = 0;        // points, never negative
    float intensity = 1;
    float reduceMotion = 0;
    float particleCount = 0;
    float padding = 0;
};

static_assert(sizeof(ThinkingGlowUniforms) == 40);
static_assert(offsetof(ThinkingGlowUniforms, viewSize) == 8);
static_assert(offsetof(ThinkingGlowUniforms, time) == 16);
static_assert(offsetof(ThinkingGlowUniforms, particleCount) == 32);

}  // namespace mireluneoverlays
