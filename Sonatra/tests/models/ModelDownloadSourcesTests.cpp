/*
 * Checks how the stored source choice becomes an order of download sources and an HF_ENDPOINT
 * value, how hub addresses are rewritten for the mirror, and how error values compare and print.
 * Expected addresses are built from the endpoint functions' own base URLs, so the tables do not
 * spell out the real hosts. The settings test registers a process-wide default and therefore takes
 * it back at its end.
 */
#include <sonatra/models/HuggingFaceDownloadEndpoints.h>
#include <sonatra/models/SonatraModelDownloadError.h>

#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace sonatra {
namespace {

namespace endpoints = HuggingFaceDownloadEndpoints;
using keelbase::ModelDownloadSource;
using Key = mirelunestorage::SonatraSettingsPersistence::Key;

// getenv returns null for an unset variable and "" for one set to nothing; the optional keeps the
// two apart, and the copy stays valid when the environment changes.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(SonatraModelDownloadErrorTest, ComparesCaseAndPayloadAndDescribesItselfGenerically) {
    EXPECT_NE(SonatraModelDownloadError::httpStatus(416), SonatraModelDownloadError::httpStatus(404));
    EXPECT_EQ(SonatraModelDownloadError::unknownModel("m"), SonatraModelDownloadError::unknownModel("m"));
    EXPECT_NE(SonatraModelDownloadError::unknownModel("m"), SonatraModelDownloadError::missingDownloadURL("m"));
    // Number payloads print bare, text payloads in quotes. what() returns a C string, so STREQ
    // compares the text rather than the pointers.
    EXPECT_STREQ(SonatraModelDownloadError::httpStatus(404).what(),
                 "The operation couldn't be completed. (SonatraModelDownloadError.httpStatus(404).)");
    EXPECT_STREQ(SonatraModelDownloadError::invalidRepositoryID("a/b/c").what(),
                 "The operation couldn't be completed. (SonatraModelDownloadError.invalidRepositoryID(\"a/b/c\").)");
}

TEST(HuggingFaceDownloadEndpointsTest, ResolvesTheStoredChoiceAndItsEnvironment) {
    struct Row {
        std::optional<std::string> stored;
        std::optional<bool> legacyMirror;
        ModelDownloadSource source;
        std::vector<ModelDownloadSource> order;
        bool endpointSet;
    };
    using enum ModelDownloadSource;
    // An exact stored name beats the legacy switch: "huggingFace" with the switch on stays
    // huggingFace. Matching minds the case, so "ModelScope" counts as no choice and the switch
    // picks the mirror, while "MODELSCOPE" without a switch ends at huggingFace.
    const Row rows[] = {
        {"huggingFace", true, huggingFace, {huggingFace}, false},
        {"huggingFaceMirror", false, huggingFaceMirror, {huggingFaceMirror}, true},
        {"modelScope", std::nullopt, modelScope, {modelScope, huggingFaceMirror, huggingFace}, true},
        {"ModelScope", true, huggingFaceMirror, {huggingFaceMirror}, true},
        {"MODELSCOPE", std::nullopt, huggingFace, {huggingFace}, false},
        {std::nullopt, true, huggingFaceMirror, {huggingFaceMirror}, true},
        {std::nullopt, std::nullopt, huggingFace, {huggingFace}, false},
    };
    // The typed setting registers a default; it must not hide the legacy switch.
    platform::UserDefaults::registerDefault(std::string(Key::modelDownloadSource), std::string("huggingFace"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored.value_or("(absent)"));
        auto defaults = platform::testing::inMemoryDefaults();
        if (row.stored) defaults->setString(std::string(Key::modelDownloadSource), *row.stored);
        if (row.legacyMirror) defaults->setBool(std::string(Key::useHfMirror), *row.legacyMirror);
        // Starting from an inherited value shows that the variable is removed for the plain hub,
        // not merely left alone.
        platform::testing::ScopedEnvironment inherited("HF_ENDPOINT", "https://inherited.example");
        EXPECT_EQ(endpoints::resolvedDownloadSource(*defaults), row.source);
        EXPECT_EQ(endpoints::downloadSources(*defaults), row.order);
        EXPECT_EQ(endpoints::resolvedHubEndpoint(*defaults), endpoints::hubBaseURL(row.source).absoluteString());
        endpoints::applyEndpointEnvironment(*defaults);
        // The modelScope choice sets the variable to the mirror's address, not to ModelScope's
        // own.
        EXPECT_EQ(environment("HF_ENDPOINT"),
                  row.endpointSet ? std::optional(endpoints::mirrorHubBaseURL().absoluteString()) : std::nullopt);
    }
    // The registration does not belong to a row's store, so without this it would outlast the
    // test.
    platform::UserDefaults::unregisterDefaultForTesting(std::string(Key::modelDownloadSource));
}

TEST(HuggingFaceDownloadEndpointsTest, RewritesHubAddressesForTheMirrorOnly) {
    const std::string hub = endpoints::defaultHubBaseURL().host();
    const std::string mirror = endpoints::mirrorHubBaseURL().host();
    const auto url = [](const std::string& text) { return base::URL::parse(text); };
    struct Row {
        std::optional<base::URL> input;
        ModelDownloadSource source;
        std::optional<base::URL> expected;
    };
    using enum ModelDownloadSource;
    // Only the host changes: the hub's cdn-lfs subdomain becomes the mirror, while port 8443, path
    // and query stay. Foreign hosts, other sources and an absent address come back as they went
    // in.
    const Row rows[] = {
        {url("https://cdn-lfs." + hub + ":8443/r/m/resolve/main/a.bin?x=1"), huggingFaceMirror,
         url("https://" + mirror + ":8443/r/m/resolve/main/a.bin?x=1")},
        {url("https://" + hub + "/r/m/resolve/main/a.bin"), huggingFace, url("https://" + hub + "/r/m/resolve/main/a.bin")},
        {url("https://" + hub + "/r/m/resolve/main/a.bin"), modelScope, url("https://" + hub + "/r/m/resolve/main/a.bin")},
        {url("https://files.example.org/a.bin"), huggingFaceMirror, url("https://files.example.org/a.bin")},
        {std::nullopt, huggingFaceMirror, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input ? row.input->absoluteString() : "nil");
        EXPECT_EQ(endpoints::rewriting(row.input, row.source), row.expected);
    }
}

TEST(HuggingFaceDownloadEndpointsTest, BuildsModelScopeAddresses) {
    const std::string base = endpoints::modelScopeBaseURL().absoluteString();
    // The space in "sub dir" becomes %20, but the slash inside FilePath stays, as does the one in
    // the model's name.
    EXPECT_EQ(endpoints::modelScopeFileURL("owner/model", "sub dir/weights.safetensors", "master")->absoluteString(),
              base + "/api/v1/models/owner/model/repo?Revision=master&FilePath=sub%20dir/weights.safetensors");
    EXPECT_EQ(endpoints::modelScopeModelPageURL("owner/model")->absoluteString(), base + "/models/owner/model");
}

}  // namespace
}  // namespace sonatra
