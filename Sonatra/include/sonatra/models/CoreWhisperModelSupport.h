#pragma once

#include <sonatra/audio/PCMFrame.h>
#include <sonatra/engines/packages/CoreWhisperPackage.h>

#include <keelbase/models/LocalTranscriptionModelDescriptor.h>

#include <platform/UserDefaults.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatra {

// What lies between the system and the Whisper engine package, and what other on-device
// engines share with it. Safe from any thread.
namespace CoreWhisperModelSupport {

// The folder holds a whole model of this system's Whisper engine: its ggml file at the size the
// record beside it names.
bool isModelInstalled(const std::filesystem::path& folder);
std::string variant(const keelbase::LocalTranscriptionModelDescriptor& descriptor);
// None for automatic detection; the two Chinese scripts share "zh".
std::optional<std::string> coreWhisperLanguage(const std::optional<std::string>& language);
// Each little-endian 16-bit sample over 32768; an odd trailing byte of a frame is dropped.
std::vector<float> pcmFramesToFloatArray(const std::vector<PCMFrame>& frames);

// Has the package fetch the model from the hub sources of the stored download source in turn
// (ModelScope left out); returns the package's folder of the variant. A null package fails at
// once: no engine here can run such a model.
QCoro::Task<std::filesystem::path> download(std::shared_ptr<CoreWhisperPackage> package,
                                            keelbase::LocalTranscriptionModelDescriptor descriptor,
                                            std::filesystem::path downloadBase, CoreWhisperPackage::FractionHandler progress,
                                            const platform::UserDefaults& defaults, base::CancellationToken token = {});

}  // namespace CoreWhisperModelSupport

}  // namespace sonatra
