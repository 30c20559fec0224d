#include <mireluneoverlays/Lumaglaze/ThinkingGlowShaderSource.h>

#include <base/FileContents.h>
#include <base/Resources.h>

namespace mireluneoverlays {

namespace {

constexpr const char* shaderResource = "Lumaglaze/ThinkingGlowShaders.glsl";

}  // namespace

ThinkingGlowRendererError::ThinkingGlowRendererError(Code code, const std::string& message)
    : base::Error("ThinkingGlowRendererError", int(code), message), code_(code) {}

FileNotFoundError::FileNotFoundError(const std::filesystem::path& path)
    : base::Error("FileError", 4, "The file \u201C" + path.filename().string() + "\u201D couldn\u2019t be opened because there is no such file.") {}

std::filesystem::path ThinkingGlowShaderSource::bundledPath() {
    return base::Resources::path("MireluneOverlays", shaderResource).value_or(std::filesystem::path(shaderResource));
}

std::string ThinkingGlowShaderSource::load(const std::filesystem::path& path) {
    if (!std::filesystem::is_regular_file(path)) throw FileNotFoundError(path);
    try {
        return base::readTextFile(path);
    } catch (const base::FileReadError&) {
        throw base::Error("FileError", 257, "The file \u201C" + path.filename().string() + "\u201D couldn\u2019t be read.");
    }
}

}  // namespace mireluneoverlays
