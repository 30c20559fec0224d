#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include <keelbase/audio/AudioInputDevice.h>

namespace mirelunefeature {

#define MIRELUNE_DASHBOARD_VOICE_INPUT_FORWARD(kind, type, name, initial)                                         \
    const type& MireluneDashboardModel::name() const { return voiceInput_->name(); }                             \
    void MireluneDashboardModel::set_##name(type value) { voiceInput_->set_##name(std::move(value)); }           \
    void MireluneDashboardModel::modify_##name(const std::function<void(type&)>& change) { voiceInput_->modify_##name(change); }
MIRELUNE_VOICE_INPUT_PROPERTIES(MIRELUNE_DASHBOARD_VOICE_INPUT_FORWARD)
#undef MIRELUNE_DASHBOARD_VOICE_INPUT_FORWARD

#define MIRELUNE_DASHBOARD_VOICE_INPUT_MEMBER(result, name, parameters, arguments, qualifier) \
    result MireluneDashboardModel::name parameters qualifier { return voiceInput_->name arguments; }
MIRELUNE_VOICE_INPUT_MEMBERS(MIRELUNE_DASHBOARD_VOICE_INPUT_MEMBER)
#undef MIRELUNE_DASHBOARD_VOICE_INPUT_MEMBER

}  // namespace mirelunefeature
