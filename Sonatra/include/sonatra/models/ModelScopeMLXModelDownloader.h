#pragma once

#include <sonatra/models/MLXModelDownloading.h>

namespace sonatra {

// Fetches an MLX repository through ModelScope's own file API: lists it, downloads the files the
// model's engine needs into "<destination>.modelscope-staging", checks each listed digest and
// the folder's completeness, and only then moves the folder into place. Runs on the calling
// thread; the staging folder is gone when a call fails.
class ModelScopeMLXModelDownloader final : public MLXModelDownloading {
public:
    QCoro::Task<void> downloadModel(keelbase::LocalTranscriptionModelDescriptor descriptor, std::filesystem::path destination,
                                    ProgressHandler progress, base::CancellationToken token = {}) override;
};

}  // namespace sonatra
