#pragma once

#include <mireluneoverlays/Lumaglaze/ThinkingGlowUniforms.h>

#include <QImage>
#include <QSize>

#include <filesystem>
#include <memory>

namespace mireluneoverlays {

// Draws one frame of the glow into an image of the drawable's pixel size.
class ThinkingGlowFrameRenderer {
public:
    virtual ~ThinkingGlowFrameRenderer() = default;
    virtual QImage render(const ThinkingGlowUniforms& uniforms, QSize pixelSize) = 0;
};

// The OpenGL renderer: a 3.3 core context on an offscreen surface, the shader source compiled
// once per stage, and a framebuffer of the drawable's size; each frame is cleared to transparent,
// drawn as one triangle without blending and read back. Main thread.
class ThinkingGlowRenderer final : public ThinkingGlowFrameRenderer {
public:
    // Throws ThinkingGlowRendererError (no context, a failed compile, a missing function) or
    // FileNotFoundError (no shader source at `shaderPath`).
    explicit ThinkingGlowRenderer(const std::filesystem::path& shaderPath);
    ~ThinkingGlowRenderer() override;

    QImage render(const ThinkingGlowUniforms& uniforms, QSize pixelSize) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mireluneoverlays
