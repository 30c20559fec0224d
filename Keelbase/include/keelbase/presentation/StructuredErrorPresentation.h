#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keelbase {

// An error text split for display: a short summary, the whole message, and the JSON payload a
// provider put into it. Built only from the raw text; never fails.
struct StructuredErrorPresentation {
    std::string summary;
    std::string fullMessage;
    // Pretty-printed with sorted keys when it parses, else exactly as found; absent without braces.
    std::optional<std::string> rawJSON;

    explicit StructuredErrorPresentation(std::string_view rawMessage);

    friend bool operator==(const StructuredErrorPresentation&, const StructuredErrorPresentation&) = default;
};

}  // namespace keelbase
