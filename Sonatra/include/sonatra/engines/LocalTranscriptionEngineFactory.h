#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>

#include <keelbase/models/LocalTranscriptionModelDescriptor.h>

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <memory>

namespace sonatra {

// Loads the model a catalogue row describes from its installed folder or file.
class LocalTranscriptionEngineFactory {
public:
    virtual ~LocalTranscriptionEngineFactory() = default;
    virtual QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> loadEngine(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                              std::filesystem::path modelURL,
                                                                              base::CancellationToken token = {}) = 0;
};

}  // namespace sonatra
