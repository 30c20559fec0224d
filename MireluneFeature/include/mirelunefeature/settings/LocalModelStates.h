#pragma once

#include <keelbase/models/LocalTranscriptionModelState.h>

#include <map>
#include <optional>
#include <string>

namespace mirelunefeature::bridge {

using LocalModelStates = std::map<std::string, keelbase::LocalTranscriptionModelState>;

// One model's record after the download manager reported `reported`: a running transfer keeps
// its progress until the manager says the model is on disk, and a smaller partial size than the
// one shown never moves a stopped download back.
keelbase::LocalTranscriptionModelState mergedModelState(const std::optional<keelbase::LocalTranscriptionModelState>& current,
                                                         const keelbase::LocalTranscriptionModelState& reported);
// One progress report of a running install over the stored record: while both say downloading,
// the bytes received and the progress never move backwards; otherwise the report as it stands.
keelbase::LocalTranscriptionModelState progressMergedModelState(const std::optional<keelbase::LocalTranscriptionModelState>& current,
                                                                const keelbase::LocalTranscriptionModelState& reported);
// A cancelled install's record: not transferring, nothing received, progress 0, no error.
keelbase::LocalTranscriptionModelState resetModelState(keelbase::LocalTranscriptionModelState state);
// Every reported model merged; models the report does not name stay as they are.
LocalModelStates mergedModelStates(const LocalModelStates& current, const LocalModelStates& reported);

}  // namespace mirelunefeature::bridge
