#pragma once

#include <platform/UserDefaults.h>

#include <optional>
#include <string>

namespace mireluneoverlays {

// Turns, once, the appearance settings of earlier versions (a style such as "standard" or
// "dark" with a separate vertical position) into the one overlay style of this version. The
// dashboard runs it before anything reads or writes the style.
namespace OverlayStyleMigration {

// Does nothing once the migration flag is set. A fresh installation (neither old key stored)
// only sets the flag, keeping the registered default.
void runIfNeeded(platform::UserDefaults& defaults = platform::UserDefaults::standard());
// The style of this version for an old style and position, compared exactly.
std::string resolve(const std::optional<std::string>& style, const std::optional<std::string>& position);

}  // namespace OverlayStyleMigration

}  // namespace mireluneoverlays
