#pragma once

#include <mireluneoverlays/TranscriptionResultPresentation.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace mirelunefeature {

// The overlays' trace: one line per call, the time and the message that `message` builds (called
// once, here), appended to overlayDebugLogPath(). The folder is the owner's alone (0700) and the
// file is made 0600; a symbolic link in its place is not followed. Once the file has passed
// 1 MiB the next line starts a new one, the old one kept as "MireluneOverlayDebug.log.1".
// Failures are swallowed: the overlays never depend on the trace. Main thread.
void OverlayDebugLog(const std::function<std::string()>& message);

// $XDG_STATE_HOME/Mirelune/Logs/MireluneOverlayDebug.log.
std::filesystem::path overlayDebugLogPath();
inline constexpr std::uintmax_t overlayDebugLogRotationSize = 1024 * 1024;

// What the trace says of dictated or generated text: its length only, "[N characters]" ("nil"
// for none); of a presentation, its mode, choice count and whether it replaces a selection.
std::string overlayTraceDescription(const std::optional<std::string>& text);
std::string overlayTraceDescription(const std::optional<mireluneoverlays::TranscriptionResultPresentation>& presentation);
// "true" or "false".
inline const char* overlayTraceFlag(bool value) { return value ? "true" : "false"; }

}  // namespace mirelunefeature
