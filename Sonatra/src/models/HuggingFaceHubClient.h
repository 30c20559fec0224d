#pragma once

#include <sonatra/models/FileDownloadSession.h>
#include <sonatra/models/HuggingFaceHubTree.h>

#include <base/CancellationToken.h>
#include <base/URL.h>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {

// The model hub's HTTP API, as far as repository downloads need it: the recursive tree listing
// of the main revision, page by page along the "Link" header, and single files from their
// resolve address. Redirects are followed here, at most 10 per request: the bearer token goes
// on a request only when the chain began at the default hub's origin and has not left it.
class HuggingFaceHubClient {
public:
    HuggingFaceHubClient(base::URL baseURL, std::optional<std::string> token);

    // The hub's own rule: owner "/" name, each 1 to 96 letters, digits, "-", "_" or ".", without
    // "--" or "..", and neither beginning nor ending with "-" or ".".
    static bool isValidRepositoryID(std::string_view repositoryID);

    // Every entry of the repository; throws httpStatus for a refused page, decoding errors for
    // a page that is not a listing.
    QCoro::Task<std::vector<HuggingFaceHubTreeEntry>> listFiles(std::string repositoryID, base::CancellationToken cancel);
    // Streams one file into `file` (from its first byte), as FileDownloadSession reports it.
    QCoro::Task<void> downloadFile(std::string repositoryID, std::string path, std::filesystem::path file,
                                   FileDownloadSession::ProgressHandler progress, base::CancellationToken cancel);

private:
    std::string address(std::string_view path) const;  // the base address followed by `path`
    base::URL baseURL_;
    std::optional<std::string> token_;
};

}  // namespace sonatra
