/*
 * Turns the stored privacy choices into yes-or-no answers and decides which speech and AI
 * providers count as remote. Full privacy mode is the master switch: while it is on, remote
 * speech, remote models, AI automation and analytics collection are all refused, whatever else is
 * stored. The choices are read from the given defaults on each call, so a change counts from the
 * next question. Where a provider's address matters, the answer rests on the host text of its base
 * URL.
 */
#include <mirelunestorage/AppPrivacySettings.h>

#include <mirelunestorage/StorageKeys.h>

#include <array>
#include <charconv>
#include <stdexcept>
#include <string>

#ifndef MIRELUNE_HOME_PAGE
#error "MIRELUNE_HOME_PAGE must name the program's home page"
#endif

namespace mirelunestorage {
namespace {

// Four decimal octets and nothing else: no leading zeros (which some resolvers read as octal),
// no shortened or hexadecimal forms, no trailing dot.
std::optional<std::array<int, 4>> strictIPv4(std::string_view host) {
    std::array<int, 4> octets{};
    std::size_t start = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        // The fourth part takes all that is left, so "1.2.3.4.5" ends with the part "4.5", which
        // the digit check refuses.
        std::size_t end = index < 3 ? host.find('.', start) : host.size();
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view part = host.substr(start, end - start);
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part.front() == '0')) return std::nullopt;
        for (char c : part)
            if (c < '0' || c > '9') return std::nullopt;
        // At most three digits get here, so the number fits an int and the result of from_chars
        // needs no check.
        std::from_chars(part.data(), part.data() + part.size(), octets[index]);
        if (octets[index] > 255) return std::nullopt;
        start = end + 1;
    }
    return octets;
}

bool isLocalIPv4(const std::array<int, 4>& a) {
    if (a == std::array<int, 4>{127, 0, 0, 1} || a == std::array<int, 4>{0, 0, 0, 0}) return true;
    if (a[0] == 10) return true;
    if (a[0] == 172 && a[1] >= 16 && a[1] <= 31) return true;
    return a[0] == 192 && a[1] == 168;
}

// Host names compare in ASCII: no other letter may stand in for one of "localhost".
std::string asciiLowercased(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

base::URL homePageURL(std::string_view path) {
    // Trailing slashes go because the paths given here start with one: "x/" and "/privacy/" join
    // as "x/privacy/".
    std::string home = MIRELUNE_HOME_PAGE;
    while (!home.empty() && home.back() == '/') home.pop_back();
    auto url = base::URL::parse(home + std::string(path));
    if (!url) throw std::logic_error("The build's home page setting is not an absolute URL: " + home);
    return *url;
}

}  // namespace

bool AppPrivacySettings::isFullPrivacyModeEnabled(const Defaults& defaults) {
    return StorageKeys.fullPrivacyModeEnabled.read(defaults);
}

bool AppPrivacySettings::isAnalyticsEventsPreferenceEnabled(const Defaults& defaults) {
    return StorageKeys.analyticsEventsEnabled.read(defaults);
}

bool AppPrivacySettings::hasCompletedAnalyticsConsent(const Defaults& defaults) {
    return StorageKeys.analyticsConsentCompleted.read(defaults);
}

bool AppPrivacySettings::isAnalyticsCollectionEnabled(const Defaults& defaults) {
    // Full privacy mode only masks the two analytics choices; they stay stored and count again
    // once it is turned off.
    if (isFullPrivacyModeEnabled(defaults)) return false;
    if (!isAnalyticsEventsPreferenceEnabled(defaults)) return false;
    return hasCompletedAnalyticsConsent(defaults);
}

bool AppPrivacySettings::allowsRemoteASR(const Defaults& defaults) { return !isFullPrivacyModeEnabled(defaults); }

bool AppPrivacySettings::allowsRemoteLLM(const Defaults& defaults) { return !isFullPrivacyModeEnabled(defaults); }

bool AppPrivacySettings::allowsAIAutomation(const Defaults& defaults) { return !isFullPrivacyModeEnabled(defaults); }

void AppPrivacySettings::setFullPrivacyModeEnabled(bool enabled, Defaults& defaults) {
    StorageKeys.fullPrivacyModeEnabled.write(enabled, defaults);
}

void AppPrivacySettings::setAnalyticsEventsEnabled(bool enabled, Defaults& defaults) {
    StorageKeys.analyticsEventsEnabled.write(enabled, defaults);
}

void AppPrivacySettings::completeAnalyticsConsent(bool allowed, Defaults& defaults) {
    // The answer goes in before the completed flag. In the other order, a reader between the two
    // writes could take an older preference for consent. A refusal completes the consent too.
    StorageKeys.analyticsEventsEnabled.write(allowed, defaults);
    StorageKeys.analyticsConsentCompleted.write(true, defaults);
}

bool AppPrivacySettings::isRemoteASRProvider(const keelbase::TranscriptionProviderDescriptor& descriptor) {
    return descriptor.backend.cloudProvider() != nullptr;
}

bool AppPrivacySettings::isRemoteAIProvider(const keelbase::AIProviderDescriptor& descriptor,
                                            const std::optional<keelbase::AIProviderConfiguration>& configuration) {
    const std::optional<base::URL> configuredURL = configuration ? configuration->baseURL : std::nullopt;
    switch (descriptor.category) {
    case keelbase::AIProviderCategory::local:
        // Local rows let the user edit the base URL, so the address decides once one is set.
        return configuredURL && !isLocalNetworkURL(configuredURL);
    case keelbase::AIProviderCategory::modelServices:
        return true;
    case keelbase::AIProviderCategory::openAICompatible:
        // A configured address wins over the catalogue's. With neither, isLocalNetworkURL gives
        // false and the provider counts as remote.
        return !isLocalNetworkURL(configuredURL ? configuredURL : descriptor.defaultBaseURL);
    }
    // Reached only by a category value outside the enumerators, which counts as remote.
    return true;
}

bool AppPrivacySettings::isLocalNetworkURL(const std::optional<base::URL>& url) {
    if (!url) return false;
    std::string host = asciiLowercased(url->host());
    if (host.empty()) return false;
    if (host == "localhost" || host == "::1") return true;
    // Names are not resolved: any host but "localhost" that is no strict IPv4 or "::1" is not
    // local, even if it leads to a local machine.
    auto octets = strictIPv4(host);
    return octets && isLocalIPv4(*octets);
}

const base::URL& AppPrivacySettings::privacyPolicyURL() {
    static const base::URL url = homePageURL("/privacy/");
    return url;
}

const base::URL& AppPrivacySettings::reviewEventsURL() {
    static const base::URL url = homePageURL("/privacy/events/");
    return url;
}

}  // namespace mirelunestorage
