#include "dashboard/DashboardVoiceRequestState.h"

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

namespace mirelunefeature {

#define MIRELUNE_DASHBOARD_VOICE_REQUEST_ROW(type, name)                                   \
    const type& DashboardVoiceRequestState::name() const { return dashboard_.name(); }   \
    void DashboardVoiceRequestState::set_##name(type value) { dashboard_.set_##name(std::move(value)); }
MIRELUNE_VOICE_REQUEST_SHARED_PROPERTIES(MIRELUNE_DASHBOARD_VOICE_REQUEST_ROW)
#undef MIRELUNE_DASHBOARD_VOICE_REQUEST_ROW

}  // namespace mirelunefeature
