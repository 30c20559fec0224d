/*
 * Estimates the memory needed to load a local model from its file size, and words the warning that
 * sets this against the memory available. The requirement is the file size times a fixed ratio,
 * computed in integers when the assessment is constructed. The message only formats those stored
 * figures, while the current available memory is read from the platform in a separate call.
 */
#include <keelbase/models/LocalModelMemoryAssessment.h>

#include <platform/MemoryInfo.h>

#include <base/ByteCountFormatter.h>
#include <base/Localizer.h>

#include <limits>

namespace keelbase {
namespace {

std::uint64_t requiredBytes(std::uint64_t fileSize) {
    using Assessment = LocalModelMemoryAssessment;
    std::uint64_t product = 0;
    // An overflowing product saturates to the largest value, since a wrapped one could make a huge
    // file seem to need little memory.
    if (__builtin_mul_overflow(fileSize, Assessment::requiredMemoryNumerator, &product))
        return std::numeric_limits<std::uint64_t>::max();
    // Rounds up so that the division does not understate the requirement: a product of 11 over a
    // denominator of 5 would give 3, not 2.
    return product / Assessment::requiredMemoryDenominator + (product % Assessment::requiredMemoryDenominator != 0 ? 1 : 0);
}

// Without the clamp, a saturated requirement would turn into -1 when cast to a signed count.
std::int64_t clampedToSigned(std::uint64_t bytes) {
    constexpr auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(bytes > limit ? limit : bytes);
}

}  // namespace

// The name passed to requiredBytes is the parameter, not the member, so the result does not depend
// on the order in which members are declared.
LocalModelMemoryAssessment::LocalModelMemoryAssessment(std::uint64_t modelFileSizeBytes, std::uint64_t availableMemoryBytes)
    : modelFileSizeBytes(modelFileSizeBytes), availableMemoryBytes(availableMemoryBytes), requiredMemoryBytes(requiredBytes(modelFileSizeBytes)) {}

std::uint64_t LocalModelMemoryAvailability::currentAvailableBytes() { return platform::MemoryInfo::current().availableBytes(); }

std::string LocalModelMemoryWarningText::title() {
    return base::Localizer::string("Keelbase", "LocalModelMemoryWarning.Title", "Not Enough Memory for This Model");
}

std::string LocalModelMemoryWarningText::cancelButton() {
    return base::Localizer::string("Keelbase", "LocalModelMemoryWarning.CancelButton", "Cancel");
}

std::string LocalModelMemoryWarningText::continueButton() {
    return base::Localizer::string("Keelbase", "LocalModelMemoryWarning.ContinueButton", "Continue Anyway");
}

std::string LocalModelMemoryWarningText::message(const std::string& modelName, const LocalModelMemoryAssessment& assessment) {
    const std::string format = base::Localizer::string(
        "Keelbase", "LocalModelMemoryWarning.MessageFormat",
        "\u201c%@\u201d is %@. Mirelune currently has %@ of available memory, but safely loading this model requires at least %@ "
        "(1.2\u00d7 its file size). Loading it may cause a sudden spike in memory usage or make Mirelune crash.");
    // The arguments follow the placeholders of the default text: name, file size, available
    // memory, required memory.
    return base::formatLocalized(format, {modelName,
                                          base::formatByteCount(clampedToSigned(assessment.modelFileSizeBytes), base::ByteCountStyle::file),
                                          base::formatByteCount(clampedToSigned(assessment.availableMemoryBytes), base::ByteCountStyle::memory),
                                          base::formatByteCount(clampedToSigned(assessment.requiredMemoryBytes), base::ByteCountStyle::memory)});
}

}  // namespace keelbase

