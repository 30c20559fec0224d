#pragma once

#include <sonatra/runtime/TranscriptionProvider.h>

#include <keelbase/models/LocalTranscriptionModelDescriptor.h>

#include <memory>
#include <string>

namespace sonatra {

class LocalTranscriptionEngineStore;

// The batch provider of an on-device model: hands requests to the shared engine store, which
// checks the model, picks the language and serialises uses. `stream` opens a live session and
// feeds it from a detached task that owns the session until it is finished or cancelled.
struct LocalEngineTranscriptionProvider final : TranscriptionProvider {
    LocalEngineTranscriptionProvider(std::string id, keelbase::LocalTranscriptionModelDescriptor descriptor,
                                     std::shared_ptr<LocalTranscriptionEngineStore> engineStore);

    std::string id() const override { return id_; }
    QCoro::Task<TranscriptionResult> transcribe(TranscriptionRequest request, base::CancellationToken token = {}) override;
    QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> stream(TranscriptionRequest request,
                                                                          base::CancellationToken token = {}) override;

    std::string id_;
    keelbase::LocalTranscriptionModelDescriptor descriptor;
    std::shared_ptr<LocalTranscriptionEngineStore> engineStore;
};

}  // namespace sonatra
