#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/providers/AIModelReference.h>
#include <keelbase/providers/AIProviderConfiguration.h>

#include <optional>
#include <string>
#include <vector>

namespace mirelunefeature::bridge {

// The moves of full privacy mode, each over the stored selections alone.

// The on-device row that replaces a selected cloud speech provider: "openai-whisper-base" when it
// is a local row, else the first local row. None when the selection stays: an id that is in no
// row, a local row, or a catalogue without local rows.
std::optional<std::string> localTranscriptionProviderReplacement(const std::string& selectedProviderID,
                                                                 const std::vector<keelbase::TranscriptionProviderDescriptor>& catalogue);

// The first model of a configured local language-model provider with discovered models: its
// selected model when discovered, else its first one.
std::optional<keelbase::AIModelReference> firstLocalAIModelReference(const std::vector<keelbase::AIProviderConfiguration>& configurations);

// True when `model`'s provider resolves among `configurations` to one that leaves the machine;
// a model whose provider resolves to nothing is not moved.
bool pointsAtRemoteAIProvider(const keelbase::AIModelReference& model, const std::vector<keelbase::AIProviderConfiguration>& configurations);

}  // namespace mirelunefeature::bridge
