#pragma once

#include <keelbase/models/ModelDownloadStatus.h>

namespace keelbase {

struct VoiceFocusModel;

// Availability of the voice-focus model.
using VoiceFocusModelStatus = ModelDownloadStatus<VoiceFocusModel>;

}  // namespace keelbase
