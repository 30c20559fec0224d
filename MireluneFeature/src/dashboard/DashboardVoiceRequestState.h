#pragma once

#include <mirelunefeature/dashboard/VoiceRequestState.h>

namespace mirelunefeature {

class MireluneDashboardModel;

// The voice request's shared rows as the dashboard keeps them: each read and assignment is the
// dashboard's own, which signals the change.
class DashboardVoiceRequestState final : public VoiceRequestState {
public:
    explicit DashboardVoiceRequestState(MireluneDashboardModel& dashboard) : dashboard_(dashboard) {}

#define MIRELUNE_DASHBOARD_VOICE_REQUEST_ROW(type, name) \
    const type& name() const override;                   \
    void set_##name(type value) override;
    MIRELUNE_VOICE_REQUEST_SHARED_PROPERTIES(MIRELUNE_DASHBOARD_VOICE_REQUEST_ROW)
#undef MIRELUNE_DASHBOARD_VOICE_REQUEST_ROW

private:
    MireluneDashboardModel& dashboard_;
};

}  // namespace mirelunefeature
