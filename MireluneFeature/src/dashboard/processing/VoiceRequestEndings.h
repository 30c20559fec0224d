#pragma once

#include <keelbase/history/VoiceOperationHistoryKind.h>
#include <keelbase/presentation/VoiceCapturePurpose.h>

#include <memory>

namespace sonatra {
class RealtimeTranscriptionCapture;
}

namespace mirelunefeature {

// The history kind of a request that ended before anything was polished: prompt requests are
// polished recognitions whether or not a prompt ran.
keelbase::VoiceOperationHistoryKind historyKindOfPurpose(const keelbase::VoiceCapturePurpose& purpose);

// Cancels the streaming session without waiting for it; nothing for none.
void closeRealtimeCapture(std::shared_ptr<sonatra::RealtimeTranscriptionCapture> capture);

}  // namespace mirelunefeature
