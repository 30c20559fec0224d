#include <sonatra/models/SonatraModelDownloadError.h>

#include <array>
#include <string_view>

namespace sonatra {
namespace {

constexpr std::array<std::string_view, 6> caseNames{
    "unknownModel", "missingDownloadURL", "missingRepositoryID", "invalidRepositoryID", "archiveExtractionFailed", "httpStatus"};

std::string describedPayload(const SonatraModelDownloadError::Payload& payload) {
    if (const auto* text = std::get_if<std::string>(&payload)) return "\"" + *text + "\"";
    return std::to_string(std::get<int>(payload));
}

std::string genericDescription(SonatraModelDownloadError::Case kind, const SonatraModelDownloadError::Payload& payload) {
    return "The operation couldn't be completed. (SonatraModelDownloadError." + std::string(caseNames[static_cast<std::size_t>(kind)]) + "(" +
           describedPayload(payload) + ").)";
}

}  // namespace

SonatraModelDownloadError::SonatraModelDownloadError(Case kind, Payload payload)
    : base::Error("SonatraModelDownloadError", static_cast<int>(kind), genericDescription(kind, payload)),
      kind_(kind),
      payload_(std::move(payload)) {}

}  // namespace sonatra
