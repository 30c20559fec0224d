#pragma once

#include <sondrift/AudioDriverInstaller.h>

#include <filesystem>

namespace sondrift {

// Asks the sound server of the user's session, with the user's own rights, to add the source
// that the bundle's drop-in describes, unless it already has it. Blocks on pactl and pw-cli.
AudioDriverInstaller::SessionSource addSourceToRunningSession(const std::filesystem::path& bundleFolder);

}  // namespace sondrift
