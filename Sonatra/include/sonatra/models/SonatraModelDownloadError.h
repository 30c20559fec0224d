#pragma once

#include <base/Error.h>

#include <string>
#include <variant>

namespace sonatra {

// Every failure that a download or installation of an on-device model reports as its own. It has
// no text for users: what() is the generic description of the error value.
class SonatraModelDownloadError : public base::Error {
public:
    enum class Case { unknownModel, missingDownloadURL, missingRepositoryID, invalidRepositoryID, archiveExtractionFailed, httpStatus };
    using Payload = std::variant<std::string, int>;

    static SonatraModelDownloadError unknownModel(std::string modelID) { return {Case::unknownModel, std::move(modelID)}; }
    static SonatraModelDownloadError missingDownloadURL(std::string modelID) { return {Case::missingDownloadURL, std::move(modelID)}; }
    static SonatraModelDownloadError missingRepositoryID(std::string modelID) { return {Case::missingRepositoryID, std::move(modelID)}; }
    static SonatraModelDownloadError invalidRepositoryID(std::string repositoryID) { return {Case::invalidRepositoryID, std::move(repositoryID)}; }
    // The unpacking tool's error text, or the id of a model whose downloaded folder is incomplete.
    static SonatraModelDownloadError archiveExtractionFailed(std::string text) { return {Case::archiveExtractionFailed, std::move(text)}; }
    static SonatraModelDownloadError httpStatus(int status) { return {Case::httpStatus, status}; }

    Case kind() const noexcept { return kind_; }
    const Payload& payload() const noexcept { return payload_; }

    friend bool operator==(const SonatraModelDownloadError& a, const SonatraModelDownloadError& b) {
        return a.kind_ == b.kind_ && a.payload_ == b.payload_;
    }

private:
    SonatraModelDownloadError(Case kind, Payload payload);
    Case kind_;
    Payload payload_;
};

}  // namespace sonatra
