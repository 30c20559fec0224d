#pragma once

#include <optional>
#include <string>

namespace sonatra {

// One token of a Soniox realtime message.
struct SonioxRealtimeToken {
    std::string text;  // as received, leading space included
    bool isFinal = false;
    std::optional<std::string> language;           // trimmed, absent when empty
    std::optional<std::string> translationStatus;  // trimmed, absent when empty

    friend bool operator==(const SonioxRealtimeToken&, const SonioxRealtimeToken&) = default;
};

}  // namespace sonatra
