#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/models/LocalTranscriptionModelState.h>

#include <optional>
#include <string>

namespace sonatrasettings {

// One catalogue row with the install state of its model, as the model lists show it. Equal
// only when the rows and the states are; identified by the row's id. Not hashable.
struct TranscriptionProviderItem {
    keelbase::TranscriptionProviderDescriptor provider;
    std::optional<keelbase::LocalTranscriptionModelState> state;

    const std::string& id() const { return provider.id; }
    friend bool operator==(const TranscriptionProviderItem&, const TranscriptionProviderItem&) = default;
};

}  // namespace sonatrasettings
