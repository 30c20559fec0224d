#pragma once

#include <keelbase/models/LocalTranscriptionModelDescriptor.h>

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <filesystem>
#include <functional>

namespace sonatra {

// How far a repository download got: bytes of everything chosen, bytes in place.
struct DownloadProgress {
    std::int64_t totalUnitCount = 0;
    std::int64_t completedUnitCount = 0;
    std::string kind = "file";

    double fractionCompleted() const {
        return totalUnitCount > 0 ? static_cast<double>(completedUnitCount) / static_cast<double>(totalUnitCount) : 0.0;
    }
    friend bool operator==(const DownloadProgress&, const DownloadProgress&) = default;
};

// Fetches an MLX checkpoint repository into a model's folder (which need not exist).
class MLXModelDownloading {
public:
    using ProgressHandler = std::function<void(const DownloadProgress&)>;  // from any thread

    virtual ~MLXModelDownloading() = default;
    virtual QCoro::Task<void> downloadModel(keelbase::LocalTranscriptionModelDescriptor descriptor, std::filesystem::path destination,
                                            ProgressHandler progress, base::CancellationToken token = {}) = 0;
};

// Whether a folder holds a usable model of the descriptor's engine type; only its top level counts.
namespace MLXModelDownloadSupport {

bool isModelInstalled(const keelbase::LocalTranscriptionModelDescriptor& descriptor, const std::filesystem::path& folder);

}  // namespace MLXModelDownloadSupport

}  // namespace sonatra
