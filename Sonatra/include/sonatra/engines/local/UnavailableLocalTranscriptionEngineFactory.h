#pragma once

#include <sonatra/engines/LocalTranscriptionEngineFactory.h>

namespace sonatra {

// Loads nothing: every load fails with "<name> local engine is not installed yet.".
class UnavailableLocalTranscriptionEngineFactory final : public LocalTranscriptionEngineFactory {
public:
    QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> loadEngine(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                      std::filesystem::path modelURL,
                                                                      base::CancellationToken token = {}) override;
};

}  // namespace sonatra
