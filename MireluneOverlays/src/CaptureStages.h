#pragma once

#include <keelbase/presentation/VoiceCaptureStage.h>

namespace mireluneoverlays {

// Recording, transcribing or processing: the capture indicator shows.
inline bool isCaptureStage(const keelbase::VoiceCaptureStage& stage) {
    using S = keelbase::VoiceCaptureStage;
    return stage.is<S::Recording>() || stage.is<S::Transcribing>() || stage.is<S::Processing>();
}

}  // namespace mireluneoverlays
