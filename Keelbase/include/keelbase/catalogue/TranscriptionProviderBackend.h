#pragma once

#include <keelbase/catalogue/CloudTranscriptionProviderDescriptor.h>
#include <keelbase/models/LocalTranscriptionModelDescriptor.h>

#include <base/Fields.h>

#include <cstddef>
#include <variant>

namespace keelbase {

// The model on this machine, or the cloud service, behind a catalogue row.
struct TranscriptionProviderBackend {
    std::variant<LocalTranscriptionModelDescriptor, CloudTranscriptionProviderDescriptor> value;

    static TranscriptionProviderBackend local(LocalTranscriptionModelDescriptor model) { return {std::move(model)}; }
    static TranscriptionProviderBackend cloud(CloudTranscriptionProviderDescriptor descriptor) { return {std::move(descriptor)}; }

    // The payload when the backend is that case, else null.
    const LocalTranscriptionModelDescriptor* localModel() const { return std::get_if<LocalTranscriptionModelDescriptor>(&value); }
    const CloudTranscriptionProviderDescriptor* cloudProvider() const { return std::get_if<CloudTranscriptionProviderDescriptor>(&value); }

    friend bool operator==(const TranscriptionProviderBackend&, const TranscriptionProviderBackend&) = default;
};

}  // namespace keelbase

template <>
struct base::Cases<keelbase::TranscriptionProviderBackend> {
    static constexpr std::string_view names[] = {"local", "cloud"};
    static constexpr bool unlabelled = true;
};
