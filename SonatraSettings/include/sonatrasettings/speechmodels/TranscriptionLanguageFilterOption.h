#pragma once

#include <string>

namespace sonatrasettings {

// One language the catalogue's local list can be narrowed to: its code and its display name.
// Lists identify an option by its code.
struct TranscriptionLanguageFilterOption {
    std::string code;
    std::string title;
    friend bool operator==(const TranscriptionLanguageFilterOption&, const TranscriptionLanguageFilterOption&) = default;
};

}  // namespace sonatrasettings
