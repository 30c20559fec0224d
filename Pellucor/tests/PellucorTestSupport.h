#pragma once

// Shorthands for the transport tests: bytes written as hexadecimal text, events by name.
#include <pellucor/PellucorEvent.h>

#include <base/RawValues.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace pellucor {

// The remote's address in the recorded captures.
inline const std::string remote = "AA:BB:CC:DD:EE:FF";

// Readable failures: the event's case and payload.
inline void PrintTo(const PellucorEvent& event, std::ostream* out) {
    if (const auto* button = event.as<RemoteButtonEvent>()) {
        *out << "button(" << base::rawValue(button->command) << ", " << base::rawValue(button->phase) << ")";
    } else if (const auto* frame = event.as<RemoteVoiceFrame>()) {
        *out << "voiceFrame(";
        for (std::uint8_t byte : frame->rawBytes()) {
            char digits[4];
            std::snprintf(digits, sizeof digits, "%02X ", byte);
            *out << digits;
        }
        *out << ")";
    } else {
        *out << (event.is<PellucorEvent::VoiceSessionStarted>() ? "voiceSessionStarted" : "voiceSessionEnded");
    }
}

}  // namespace pellucor

namespace pellucor_test {

using pellucor::PellucorEvent;
using pellucor::RemoteButtonPhase;
using keelbase::RemoteCommand;
using Bytes = std::vector<std::uint8_t>;

// "1B 23 00" -> 1B 23 00, independently of the parser under test.
inline Bytes hex(const std::string& text) {
    Bytes bytes;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

// Writes `text` to `path` with `mode`, making its folders.
inline void writeFile(const std::filesystem::path& path, const std::string& text,
                      std::filesystem::perms mode = std::filesystem::perms(0644)) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    std::filesystem::permissions(path, mode, std::filesystem::perm_options::replace);
}

inline PellucorEvent pressed(RemoteCommand command) { return PellucorEvent::button(command, RemoteButtonPhase::pressed); }
inline PellucorEvent released(RemoteCommand command) { return PellucorEvent::button(command, RemoteButtonPhase::released); }
inline PellucorEvent started() { return PellucorEvent::voiceSessionStarted(); }
inline PellucorEvent ended() { return PellucorEvent::voiceSessionEnded(); }
inline PellucorEvent frame(const std::string& rawBytes) {
    return PellucorEvent::voiceFrame(*pellucor::RemoteVoiceFrame::fromRawBytes(hex(rawBytes)));
}

}  // namespace pellucor_test
