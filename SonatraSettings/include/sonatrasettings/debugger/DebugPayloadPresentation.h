#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace sonatrasettings {

// A raw text exchanged with a language-model service, made fit to show: pretty-printed when
// asked and small enough, cut to a length the debugger window stays responsive with, with a
// footer that says which of the two happened. Safe from any thread.
struct DebugPayloadPresentation {
    static constexpr std::size_t prettyPrintByteLimit = 5120;    // UTF-8 bytes of the payload
    static constexpr std::size_t characterLimit = 120000;        // user-perceived characters

    std::optional<std::string> text;    // absent for no payload or only white space
    std::optional<std::string> footer;

    DebugPayloadPresentation() = default;
    DebugPayloadPresentation(const std::optional<std::string>& payload, bool shouldPrettyPrintJSON);

    friend bool operator==(const DebugPayloadPresentation&, const DebugPayloadPresentation&) = default;
};

// An object or array as indented JSON (two spaces, text unescaped), keys in the payload's
// order; anything else (a bare scalar, text that is not JSON, blank text) comes back as it was.
std::optional<std::string> prettyPrintedDebugJSON(const std::optional<std::string>& payload);
// The same with every object's keys sorted.
std::optional<std::string> prettyPrintedJSON(const std::optional<std::string>& payload);

}  // namespace sonatrasettings
