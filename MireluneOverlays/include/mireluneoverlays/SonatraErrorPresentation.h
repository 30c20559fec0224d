#pragma once

#include <keelbase/presentation/StructuredErrorPresentation.h>

#include <string>
#include <string_view>

namespace mireluneoverlays {

// The error the error overlay shows, split for display.
struct SonatraErrorPresentation {
    keelbase::StructuredErrorPresentation structured;

    explicit SonatraErrorPresentation(std::string_view message) : structured(message) {}

    // The summary without its parenthesised asides and with white space runs made single spaces.
    std::string message() const;

    friend bool operator==(const SonatraErrorPresentation&, const SonatraErrorPresentation&) = default;
};

}  // namespace mireluneoverlays
