#pragma once

#include <mirelunefeature/dashboard/VoiceRequestState.h>

#include <utility>

namespace mirelunefeature::testing {

// The voice request's shared rows held here, for an object built without a dashboard: each a
// plain value, value-initialised, that nothing observes.
class StoredVoiceRequestState final : public VoiceRequestState {
public:
#define MIRELUNE_STORED_VOICE_REQUEST_ROW(type, name)                   \
    const type& name() const override { return name##_; }               \
    void set_##name(type value) override { name##_ = std::move(value); }
    MIRELUNE_VOICE_REQUEST_SHARED_PROPERTIES(MIRELUNE_STORED_VOICE_REQUEST_ROW)
#undef MIRELUNE_STORED_VOICE_REQUEST_ROW

private:
#define MIRELUNE_STORED_VOICE_REQUEST_FIELD(type, name) type name##_{};
    MIRELUNE_VOICE_REQUEST_SHARED_PROPERTIES(MIRELUNE_STORED_VOICE_REQUEST_FIELD)
#undef MIRELUNE_STORED_VOICE_REQUEST_FIELD
};

}  // namespace mirelunefeature::testing
