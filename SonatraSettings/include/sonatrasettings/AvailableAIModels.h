#pragma once

#include <keelbase/providers/AIModelReference.h>
#include <keelbase/settings/SonatraSettings.h>

#include <vector>

namespace sonatrasettings {

// The language models the rewrite and automation pages offer: every configuration's discovered
// models in stored order, then its selected model when it discovered none of that id, each
// (id, owner) pair once, the first occurrence kept.
std::vector<keelbase::AIModelReference> allAvailableAIModels(const keelbase::SonatraSettings& settings);

}  // namespace sonatrasettings
