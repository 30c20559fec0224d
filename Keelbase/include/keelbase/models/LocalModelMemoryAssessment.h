#pragma once

#include <base/Fields.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace keelbase {

// Whether an on-device model of a given size can be loaded safely: loading needs 1.2 times the
// file size.
struct LocalModelMemoryAssessment {
    static constexpr std::uint64_t requiredMemoryNumerator = 6;
    static constexpr std::uint64_t requiredMemoryDenominator = 5;

    std::uint64_t modelFileSizeBytes = 0;
    std::uint64_t availableMemoryBytes = 0;
    std::uint64_t requiredMemoryBytes = 0;

    // Required memory rounds up; a product beyond 64 bits saturates at the largest value.
    LocalModelMemoryAssessment(std::uint64_t modelFileSizeBytes, std::uint64_t availableMemoryBytes);

    bool hasSufficientMemory() const { return availableMemoryBytes >= requiredMemoryBytes; }

    friend bool operator==(const LocalModelMemoryAssessment&, const LocalModelMemoryAssessment&) = default;
};

namespace LocalModelMemoryAvailability {
// Memory the host can give a new workload now; 0 when it cannot be read.
std::uint64_t currentAvailableBytes();
}  // namespace LocalModelMemoryAvailability

// The texts of the warning shown before a model that may not fit is loaded.
namespace LocalModelMemoryWarningText {
std::string title();
std::string cancelButton();
std::string continueButton();
std::string message(const std::string& modelName, const LocalModelMemoryAssessment& assessment);
}  // namespace LocalModelMemoryWarningText

}  // namespace keelbase

template <>
struct base::Fields<keelbase::LocalModelMemoryAssessment> {
    using R = keelbase::LocalModelMemoryAssessment;
    static constexpr std::tuple list{
        Field{"modelFileSizeBytes", &R::modelFileSizeBytes},
        Field{"availableMemoryBytes", &R::availableMemoryBytes},
        Field{"requiredMemoryBytes", &R::requiredMemoryBytes},
    };
};
