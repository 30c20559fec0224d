#pragma once

#include <filesystem>

namespace sondrift::testing {

// Writes the ALSA definitions of the built plug-in, reading `ring`, into the ALSA home under
// `configHome` (XDG_CONFIG_HOME), where a sound server or `arecord -D mirelune` started
// afterwards finds them.
void writeAlsaHome(const std::filesystem::path& configHome, const std::filesystem::path& ring);

}  // namespace sondrift::testing
