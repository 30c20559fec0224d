#pragma once

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace sonatra {

// The on-device CoreML Whisper engine package. No such package exists on this system, so
// whoever holds one holds a null pointer.
class CoreWhisperPackage {
public:
    struct ModelDownload {
        std::string variant;
        std::filesystem::path downloadBase;  // the folder under which the package stores what it fetches
        bool useBackgroundSession = false;
        std::string repository;
        std::optional<std::string> token;
        std::string endpoint;  // the hub's base address
    };
    using FractionHandler = std::function<void(double fractionCompleted)>;  // from any thread

    virtual ~CoreWhisperPackage() = default;
    // Fetches a model variant; returns the local folder of the variant.
    virtual QCoro::Task<std::filesystem::path> downloadModel(ModelDownload request, FractionHandler progress,
                                                             base::CancellationToken token) = 0;
};

}  // namespace sonatra
