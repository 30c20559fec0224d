/*
 * Checks how stored privacy switches decide what the app may collect or send out, and how
 * addresses and providers are classed as local or remote. The switch tests write to an in-memory
 * store and read the answers back through AppPrivacySettings, so they leave the standard user
 * defaults alone. The address tests feed tables of text through url() into isLocalNetworkURL, and
 * the provider test builds on the same helper, since a provider's class can depend on its address.
 * The last tests look at fixed data: the speech provider table and the privacy page addresses.
 */
#include <mirelunestorage/AppPrivacySettings.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <base/NotificationCenter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <platform/testing/InMemoryDefaults.h>

namespace mirelunestorage {
namespace {

using Defaults = platform::UserDefaults;

// A failed parse records the text but does not stop the test, so the empty optional still reaches
// the caller. isLocalNetworkURL accepts an empty one, but host() may be read only from text that
// parses.
std::optional<base::URL> url(const char* text) {
    auto parsed = base::URL::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed;
}

TEST(AppPrivacySettingsTest, SwitchesFollowTheStoredPrivacyKeys) {
    struct Case {
        const char* label;
        // Empty means the key is not written at all, which differs from a stored false: events
        // left unset read as on, while a stored false reads as off.
        std::optional<bool> fullPrivacy, events, consent;
        bool collection, remoteAllowed;
    };
    // Collection needs consent, events on and full privacy off. In the second row events are unset
    // and so count as true, consent is true and full privacy is unset, which gives true. The
    // remote column follows full privacy alone: the fourth row has no consent, yet remote use
    // stays allowed.
    const Case cases[] = {
        {"nothing stored", {}, {}, {}, false, true},
        {"consent given, events on by default", {}, {}, true, true, true},
        {"consent given, events off", {}, false, true, false, true},
        {"events on, no consent", {}, true, false, false, true},
        {"full privacy overrides consent", true, true, true, false, false},
        {"full privacy off", false, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new store for each row, because a key left by the row before would make an unset
        // switch look stored.
        auto defaults = platform::testing::inMemoryDefaults();
        // The keys are spelled out so that the test pins the stored names. If the settings read
        // another key, the value written here would be missed and the default returned.
        if (c.fullPrivacy) defaults->setBool("Mirelune_Privacy_FullPrivacyModeEnabled", *c.fullPrivacy);
        if (c.events) defaults->setBool("Mirelune_Privacy_AnalyticsEventsEnabled", *c.events);
        if (c.consent) defaults->setBool("Mirelune_Privacy_AnalyticsConsentCompleted", *c.consent);

        EXPECT_EQ(AppPrivacySettings::isFullPrivacyModeEnabled(*defaults), c.fullPrivacy.value_or(false));
        EXPECT_EQ(AppPrivacySettings::isAnalyticsEventsPreferenceEnabled(*defaults), c.events.value_or(true));
        EXPECT_EQ(AppPrivacySettings::hasCompletedAnalyticsConsent(*defaults), c.consent.value_or(false));
        EXPECT_EQ(AppPrivacySettings::isAnalyticsCollectionEnabled(*defaults), c.collection);
        EXPECT_EQ(AppPrivacySettings::allowsRemoteASR(*defaults), c.remoteAllowed);
        EXPECT_EQ(AppPrivacySettings::allowsRemoteLLM(*defaults), c.remoteAllowed);
        EXPECT_EQ(AppPrivacySettings::allowsAIAutomation(*defaults), c.remoteAllowed);
    }
}

TEST(AppPrivacySettingsTest, ConsentAndSettersWriteTheirKeysAndPostNothing) {
    auto& center = base::NotificationCenter::defaultCenter();
    int posted = 0;
    // The callback holds a reference to the counter, so the counter is declared first and outlives
    // the registration.
    base::ObserverRegistration observer(center, center.addObserver("Mirelune.PrivacySettingsChanged",
                                                                   [&](const base::Notification&) { ++posted; }));
    auto defaults = platform::testing::inMemoryDefaults();
    // The first argument is the answer about events, not the consent itself: declining still
    // completes the consent step and leaves collection off. Turning events on afterwards is then
    // enough to start collection.
    AppPrivacySettings::completeAnalyticsConsent(false, *defaults);
    EXPECT_TRUE(AppPrivacySettings::hasCompletedAnalyticsConsent(*defaults));
    EXPECT_FALSE(AppPrivacySettings::isAnalyticsCollectionEnabled(*defaults));

    AppPrivacySettings::setAnalyticsEventsEnabled(true, *defaults);
    EXPECT_TRUE(AppPrivacySettings::isAnalyticsCollectionEnabled(*defaults));

    // Consent and events were both switched on above, so a false here shows that full privacy
    // overrides them.
    AppPrivacySettings::setFullPrivacyModeEnabled(true, *defaults);
    EXPECT_FALSE(AppPrivacySettings::isAnalyticsCollectionEnabled(*defaults));
    EXPECT_FALSE(AppPrivacySettings::allowsRemoteLLM(*defaults));
    EXPECT_EQ(defaults->boolValue("Mirelune_Privacy_FullPrivacyModeEnabled"), true);

    EXPECT_EQ(posted, 0) << "the callers announce the change";
    // Posting by hand proves that the observer listens under the right name. Without this, the
    // zero above could also come from a mistyped name.
    center.post(mirelunePrivacySettingsChanged);
    EXPECT_EQ(posted, 1);
}

// Expected column checked against Python's ipaddress module: local means "localhost", ::1,
// 127.0.0.1, 0.0.0.0 or an address in 10/8, 172.16/12 or 192.168/16.
TEST(AppPrivacySettingsTest, LocalNetworkURLsAreTheLoopbackAndPrivateAddressesOnly) {
    struct Case {
        const char* url;
        bool local;
    };
    const Case cases[] = {
        {"http://localhost:11434/v1", true},
        {"https://LOCALHOST/path", true},
        {"ws://LocalHost:8080/socket", true},
        {"http://[::1]:8080/x", true},
        {"http://127.0.0.1", true},
        {"http://0.0.0.0:8000", true},
        {"http://10.0.0.5/v1", true},
        {"http://172.16.0.1", true},
        {"http://172.31.255.255", true},
        {"http://192.168.1.20:1234/v1", true},
        {"http://172.40.1.1", false},
        {"http://172.15.255.255", false},
        {"http://172.32.0.1", false},
        {"http://10.example.com", false},
        {"http://192.168.example.com", false},
        {"http://127.0.0.2", false},
        {"http://169.254.3.4", false},
        {"http://[fd00::1]:80", false},
        {"http://[fe80::1]", false},
        {"http://[::ffff:127.0.0.1]", false},
        {"http://printer.local", false},
        {"https://8.8.8.8", false},
        {"https://api.openai.com/v1", false},
        {"http://010.0.0.1", false},
        {"file:///tmp/x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(AppPrivacySettings::isLocalNetworkURL(url(c.url)), c.local);
    }
    EXPECT_FALSE(AppPrivacySettings::isLocalNetworkURL(std::nullopt));
}

// Other spellings of an IPv4 address count as the address the connection goes to.
TEST(AppPrivacySettingsTest, OtherIPv4SpellingsCountAsTheAddressTheyReach) {
    struct Case {
        const char* url;
        const char* host;
        bool local;
    };
    // 2130706433 is 127 × 16777216 + 1, hence 127.0.0.1. In 127.1 the last part fills the
    // remaining three bytes. A leading zero means octal, so 010 is 8 and the address is public,
    // although it looks like 10/8.
    const Case cases[] = {
        {"http://2130706433/v1", "127.0.0.1", true},
        {"http://0x7f.0.0.1", "127.0.0.1", true},
        {"http://127.1:11434", "127.0.0.1", true},
        {"http://10.00.0.1", "10.0.0.1", true},
        {"http://010.0.0.1", "8.0.0.1", false},
        {"http://0xc0.0xa8.1.1", "192.168.1.1", true},
        {"http://0x8080808", "8.8.8.8", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The host is compared first to show that parsing already rewrites the spelling to dotted
        // form, which is what the classification then gets.
        EXPECT_EQ(url(c.url)->host(), c.host);
        EXPECT_EQ(AppPrivacySettings::isLocalNetworkURL(url(c.url)), c.local);
    }
}

TEST(AppPrivacySettingsTest, RemoteAIProviderByCategoryAndAddress) {
    using keelbase::AIProviderCategory;
    auto descriptor = [](AIProviderCategory category, const char* defaultURL) {
        keelbase::AIProviderDescriptor d;
        d.id = "provider";
        d.category = category;
        if (defaultURL) d.defaultBaseURL = url(defaultURL);
        return d;
    };
    // A null argument gives a configuration that is present but has no address, a different case
    // from passing no configuration.
    auto configuration = [](const char* baseURL) {
        keelbase::AIProviderConfiguration c;
        c.id = c.providerID = "provider";
        if (baseURL) c.baseURL = url(baseURL);
        return std::optional(c);
    };
    struct Case {
        const char* label;
        AIProviderCategory category;
        const char* defaultURL;
        std::optional<keelbase::AIProviderConfiguration> configuration;
        bool remote;
    };
    const Case cases[] = {
        {"local, no configuration", AIProviderCategory::local, "http://localhost:11434/v1", std::nullopt, false},
        {"local, configuration without URL", AIProviderCategory::local, "http://localhost:11434/v1", configuration(nullptr), false},
        {"local, pointed at the private network", AIProviderCategory::local, "http://localhost:1234/v1",
         configuration("http://192.168.0.7:1234/v1"), false},
        {"local, pointed at a public host", AIProviderCategory::local, "http://localhost:11434/v1",
         configuration("https://llm.example.com/v1"), true},
        {"model service", AIProviderCategory::modelServices, "https://api.example.com/v1", std::nullopt, true},
        {"model service at localhost", AIProviderCategory::modelServices, "https://api.example.com/v1",
         configuration("http://localhost:8000/v1"), true},
        {"compatible, configuration wins over a public default", AIProviderCategory::openAICompatible,
         "https://api.example.com/v1", configuration("http://192.168.0.2:8000/v1"), false},
        {"compatible, configuration wins over a local default", AIProviderCategory::openAICompatible,
         "http://localhost:8000/v1", configuration("https://api.example.com/v1"), true},
        {"compatible, local default", AIProviderCategory::openAICompatible, "http://localhost:8000/v1", configuration(nullptr), false},
        {"compatible, no URL anywhere", AIProviderCategory::openAICompatible, nullptr, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(AppPrivacySettings::isRemoteAIProvider(descriptor(c.category, c.defaultURL), c.configuration), c.remote);
    }
}

TEST(AppPrivacySettingsTest, EveryCloudSpeechRowIsRemote) {
    const auto& rows = keelbase::SonatraDefaults::transcriptionProviders();
    // Gives a copy of the matching row; the id must be present in the table.
    auto find = [&](const char* id) {
        auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.id == id; });
        EXPECT_NE(found, rows.end()) << id;
        return *found;
    };
    EXPECT_FALSE(AppPrivacySettings::isRemoteASRProvider(find("openai-whisper-base")));
    EXPECT_FALSE(AppPrivacySettings::isRemoteASRProvider(find("apple-speech")));
    EXPECT_TRUE(AppPrivacySettings::isRemoteASRProvider(find("soniox")));
    // The loopback speech server counts as remote: its endpoint option can point anywhere.
    EXPECT_TRUE(AppPrivacySettings::isRemoteASRProvider(find("cantorel-local-server")));
}

TEST(AppPrivacySettingsTest, PrivacyPagesShareTheHomePageHost) {
    const auto& policy = AppPrivacySettings::privacyPolicyURL();
    const auto& events = AppPrivacySettings::reviewEventsURL();
    EXPECT_EQ(policy.scheme(), "https");
    // The host comparison below would also pass if both hosts were empty, so this one must be
    // shown to have a value.
    EXPECT_FALSE(policy.host().empty());
    EXPECT_EQ(policy.path(), "/privacy/");
    EXPECT_EQ(events.host(), policy.host());
    EXPECT_EQ(events.path(), "/privacy/events/");
}

}  // namespace
}  // namespace mirelunestorage
