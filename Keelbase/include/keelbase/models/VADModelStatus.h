#pragma once

#include <keelbase/models/ModelDownloadStatus.h>

namespace keelbase {

struct VoiceActivityDetectionModel;

// Availability of the voice-activity detection model.
using VADModelStatus = ModelDownloadStatus<VoiceActivityDetectionModel>;

}  // namespace keelbase
