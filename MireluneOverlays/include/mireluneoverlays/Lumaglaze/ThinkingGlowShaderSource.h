#pragma once

#include <base/Error.h>

#include <filesystem>
#include <string>

namespace mireluneoverlays {

// Why the glow has no renderer.
class ThinkingGlowRendererError : public base::Error {
public:
    enum class Code { commandQueueUnavailable, shaderFunctionUnavailable, shaderCompilationFailed };
    ThinkingGlowRendererError(Code code, const std::string& message);
    Code code() const noexcept { return code_; }

private:
    Code code_;
};

// A file that is not there.
class FileNotFoundError : public base::Error {
public:
    explicit FileNotFoundError(const std::filesystem::path& path);
};

namespace ThinkingGlowShaderSource {

// The bundled "Lumaglaze/ThinkingGlowShaders.glsl" of the library's resources.
std::filesystem::path bundledPath();
// The shader source as UTF-8 text; FileNotFoundError when the file is missing.
std::string load(const std::filesystem::path& path = bundledPath());

}  // namespace ThinkingGlowShaderSource

}  // namespace mireluneoverlays
