#pragma once

#include <sonatra/realtime/RealtimeTranscriptionSession.h>
#include <sonatra/realtime/RealtimeTranscriptionStartRequest.h>

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

#include <memory>

namespace sonatra {

// A recogniser that can open a live session; errors while opening are thrown here.
class RealtimeTranscriptionProvider {
public:
    virtual ~RealtimeTranscriptionProvider() = default;
    virtual QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startSession(RealtimeTranscriptionStartRequest request,
                                                                                    base::CancellationToken token = {}) = 0;
};

}  // namespace sonatra
