#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace base {

// Finds a library's run-time resources. CMake copies each library's resources/ folder to
// <build>/share/mirelune/<Library>/ (installed as <prefix>/share/mirelune/<Library>/).
// Search order: $MIRELUNE_RESOURCES_DIR/<Library>/, then share/mirelune/<Library>/ beside the
// executable's folder (../share/mirelune), then the install prefix.
namespace Resources {

std::optional<std::filesystem::path> path(std::string_view library, std::string_view name);
std::optional<std::filesystem::path> directory(std::string_view library);

}  // namespace Resources

}  // namespace base
