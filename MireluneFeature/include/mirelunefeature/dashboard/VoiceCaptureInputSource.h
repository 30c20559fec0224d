#pragma once

namespace mirelunefeature {

// Where a voice request takes its audio from.
enum class VoiceCaptureInputSource { systemMicrophone, siriRemoteMicrophone };

}  // namespace mirelunefeature
