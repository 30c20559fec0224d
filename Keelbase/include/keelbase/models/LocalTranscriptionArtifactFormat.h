#pragma once

#include <base/RawValues.h>

namespace keelbase {

// The form of an on-device model's files; it decides how the model is fetched and loaded.
enum class LocalTranscriptionArtifactFormat {
    coreWhisperManaged,
    whisperCppModel,
    mlxCheckpointDirectory,
    systemSpeech,
    cantorelModule,
    unknown,
};

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::LocalTranscriptionArtifactFormat> {
    using enum keelbase::LocalTranscriptionArtifactFormat;
    static constexpr base::RawCase<keelbase::LocalTranscriptionArtifactFormat> cases[] = {
        {coreWhisperManaged, "coreWhisperManaged"},
        {whisperCppModel, "whisperCppModel"},
        {mlxCheckpointDirectory, "mlxCheckpointDirectory"},
        {systemSpeech, "systemSpeech"},
        {cantorelModule, "cantorelModule"},
        {unknown, "unknown"},
    };
};
