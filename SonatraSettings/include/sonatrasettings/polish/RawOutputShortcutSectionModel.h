#pragma once

#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/polish/ShortcutRecording.h>

namespace sonatrasettings {

// The raw-output shortcut of the polish page: the stored rawOutputShortcut, recorded in two
// steps; confirm and reset assign the whole settings with that one field changed. Main thread.
class RawOutputShortcutSectionModel {
public:
    explicit RawOutputShortcutSectionModel(SonatraSettingsModelProtocol& model);

    ShortcutRecording& recording() { return recording_; }
    const ShortcutRecording& recording() const { return recording_; }

private:
    ShortcutRecording recording_;
};

}  // namespace sonatrasettings
