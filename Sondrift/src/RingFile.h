#pragma once

#include <filesystem>

namespace sondrift {

// Opens the shared audio ring file for reading and writing at its full length, creating it when
// needed. Throws SiriRemoteVirtualMicrophoneWriterError; on failure no descriptor stays open.
int openRingFile(const std::filesystem::path& path);

}  // namespace sondrift
