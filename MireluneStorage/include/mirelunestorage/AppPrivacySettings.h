#pragma once

#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderDescriptor.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <base/URL.h>
#include <platform/UserDefaults.h>

#include <optional>

namespace mirelunestorage {

// Posted on base's notification centre, with no object, by whoever changes a privacy switch;
// the setters below only write.
inline constexpr const char* mirelunePrivacySettingsChanged = "Mirelune.PrivacySettingsChanged";

// The switches the rest of the application asks before it sends anything off the machine.
namespace AppPrivacySettings {

using Defaults = platform::UserDefaults;

bool isFullPrivacyModeEnabled(const Defaults& defaults = Defaults::standard());
bool isAnalyticsEventsPreferenceEnabled(const Defaults& defaults = Defaults::standard());
bool hasCompletedAnalyticsConsent(const Defaults& defaults = Defaults::standard());
// Off in full privacy mode, and otherwise only after consent with the preference on.
bool isAnalyticsCollectionEnabled(const Defaults& defaults = Defaults::standard());
bool allowsRemoteASR(const Defaults& defaults = Defaults::standard());
bool allowsRemoteLLM(const Defaults& defaults = Defaults::standard());
bool allowsAIAutomation(const Defaults& defaults = Defaults::standard());

void setFullPrivacyModeEnabled(bool enabled, Defaults& defaults = Defaults::standard());
void setAnalyticsEventsEnabled(bool enabled, Defaults& defaults = Defaults::standard());
// Writes the preference as `allowed`, then marks the consent as completed.
void completeAnalyticsConsent(bool allowed, Defaults& defaults = Defaults::standard());

// Every cloud row counts, the loopback speech server included: its endpoint option can
// point anywhere.
bool isRemoteASRProvider(const keelbase::TranscriptionProviderDescriptor& descriptor);
// Model services are always remote. A compatible provider is remote unless its base URL
// (the configuration's, else the descriptor's default) is local. A local provider is remote
// only once its configuration points it at a host that is not local.
bool isRemoteAIProvider(const keelbase::AIProviderDescriptor& descriptor,
                               const std::optional<keelbase::AIProviderConfiguration>& configuration);

// True only for a host that cannot leave this machine or the private network: "localhost"
// in any case, ::1, or a strictly written IPv4 address that is 127.0.0.1, 0.0.0.0 or inside
// 10.0.0.0/8, 172.16.0.0/12 or 192.168.0.0/16. Names are never trusted by their spelling.
// The rule runs on the host the network layer will contact: the URL parser has already
// turned the other IPv4 spellings ("2130706433", "0x7f.0.0.1", "127.1", "10.00.0.1", and
// "010.0.0.1" read as octal, 8.0.0.1) into dotted decimal, so each counts as the address it
// reaches.
bool isLocalNetworkURL(const std::optional<base::URL>& url);

const base::URL& privacyPolicyURL();
const base::URL& reviewEventsURL();

}  // namespace AppPrivacySettings

}  // namespace mirelunestorage
