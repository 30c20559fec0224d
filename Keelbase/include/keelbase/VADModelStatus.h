#pragma once

#include <keelbase/ModelDownloadStatus.h>

namespace keelbase {

struct VoiceActivityDetectionModel;

// Availability of the voice-activity detection model.
using VADModelStatus = ModelDownloadStatus<VoiceActivityDetectionModel>;

}  // namespace keelbase
