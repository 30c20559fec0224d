/*
 * Checks values that the catalogue types compute instead of storing: download estimates,
 * availability by artifact format, equality, hashes and the list of unload policies. The tests
 * start from a nearly default object, change one or two fields and compare the result, so a
 * difference can be traced to the field that was changed. Equality and hashing are tested together
 * because equal values must hash alike to work as keys in unordered containers.
 */
#include <keelbase/models/LocalTranscriptionEngineUnloadPolicy.h>
#include <keelbase/models/LocalTranscriptionModelState.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/models/VADModelStatus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace keelbase;
using Format = LocalTranscriptionArtifactFormat;

template <class T>
std::size_t hashOf(const T& value) {
    return std::hash<T>{}(value);
}

// Fills in just the id and the format and leaves the rest at its defaults, so two calls with the
// same format give equal models.
LocalTranscriptionModelDescriptor model(Format format) {
    LocalTranscriptionModelDescriptor m;
    m.id = "m";
    m.artifactFormat = format;
    return m;
}

TEST(TranscriptionDerivedValueTest, EstimatedDownloadBytes) {
    struct Case {
        std::int64_t sizeMB;
        std::optional<std::int64_t> downloadSizeBytes;
        std::int64_t expected;
    };
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    constexpr auto smallest = std::numeric_limits<std::int64_t>::min();
    // Without an exact byte count the estimate is sizeMB times 1,000,000, so 1549 gives
    // 1,549,000,000. The boundary rows sit on both sides of the 64-bit limit of
    // 9,223,372,036,854,775,807: 9,223,372,036,854 MB still fits, one more does not and must
    // clamp, since signed overflow is undefined in C++.
    const Case cases[] = {
        {1549, std::nullopt, 1'549'000'000},
        {77, 76'635'397, 76'635'397},  // the exact size wins whatever sizeMB says
        {0, std::nullopt, 0},
        {9'223'372'036'854, std::nullopt, 9'223'372'036'854'000'000},
        {9'223'372'036'855, std::nullopt, largest},  // beyond the signed range the estimate saturates
        {-9'223'372'036'855, std::nullopt, smallest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sizeMB);
        auto m = model(Format::mlxCheckpointDirectory);
        m.sizeMB = c.sizeMB;
        m.downloadSizeBytes = c.downloadSizeBytes;
        EXPECT_EQ(m.estimatedDownloadBytes(), c.expected);
    }
}

TEST(TranscriptionDerivedValueTest, ManagedDownloadByFormat) {
    struct Case {
        Format format;
        bool withURL;
        std::optional<std::string> repository;
        bool managed;
        bool supported;
    };
    // What makes a download managed depends on the format. coreWhisperManaged needs nothing more,
    // whisperCppModel needs a URL, mlxCheckpointDirectory counts a repository id, and systemSpeech
    // and cantorelModule stay unmanaged even with both. Support is a separate answer that follows
    // the format and not the URL or repository.
    const Case cases[] = {
        {Format::coreWhisperManaged, false, std::nullopt, true, true},
        {Format::whisperCppModel, false, std::nullopt, false, true},
        {Format::whisperCppModel, true, std::nullopt, true, true},
        {Format::mlxCheckpointDirectory, false, std::nullopt, false, false},
        {Format::mlxCheckpointDirectory, false, "", true, false},  // an empty repository id still counts
        {Format::mlxCheckpointDirectory, false, "mlx-community/x", true, false},
        {Format::systemSpeech, true, "x", false, true},
        {Format::cantorelModule, true, "x", false, false},
        {Format::unknown, false, std::nullopt, false, false},
        {Format::unknown, true, std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(base::rawValue(c.format)) + (c.withURL ? " with URL" : ""));
        auto m = model(c.format);
        if (c.withURL) m.downloadURL = base::URL::parse("https://example.com/model.bin");
        m.mlxRepositoryID = c.repository;
        EXPECT_EQ(m.supportsManagedDownload(), c.managed);
        EXPECT_EQ(m.isSupportedInCurrentBuild(), c.supported);
        // Both answers must be yes: systemSpeech is supported but not managed, an mlx model with a
        // repository is managed but not supported, and neither can be downloaded. The message is
        // present exactly when support is missing.
        EXPECT_EQ(m.isAvailableToDownloadInCurrentBuild(), c.managed && c.supported);
        EXPECT_EQ(m.unsupportedInCurrentBuildMessage().has_value(), !c.supported);
    }
}

TEST(TranscriptionDerivedValueTest, NumberValuesCompareAsFloatingPoint) {
    using Value = TranscriptionProviderOptionValue;
    EXPECT_EQ(Value::number(0.0), Value::number(-0.0));
    // The two zeros compare equal but differ in their sign bit, so a hash taken over the raw bytes
    // would give equal values different hashes.
    EXPECT_EQ(hashOf(Value::number(0.0)), hashOf(Value::number(-0.0)));
    EXPECT_EQ(hashOf(TranscriptionProviderOptionType::number(-0.0, 1, 0.1)), hashOf(TranscriptionProviderOptionType::number(0.0, 1, 0.1)));
    const auto nan = Value::number(std::numeric_limits<double>::quiet_NaN());
    // NaN is unequal to itself under floating-point rules, and the wrapper keeps that, so a value
    // holding NaN cannot be found again by equality.
    EXPECT_NE(nan, nan);
    EXPECT_NE(Value::string("1"), Value::number(1));
    EXPECT_NE(Value::strings({"a", "b"}), Value::strings({"b", "a"}));
    EXPECT_EQ(VADModelStatus::downloading(0.0), VADModelStatus::downloading(-0.0));
    EXPECT_EQ(hashOf(VADModelStatus::downloading(0.0)), hashOf(VADModelStatus::downloading(-0.0)));
}

TEST(TranscriptionDerivedValueTest, EveryFieldTakesPartInEquality) {
    TranscriptionProviderDescriptor row;
    row.id = "r";
    row.availableOptions = {{"a", "A", "", TranscriptionProviderOptionType::text(), std::nullopt},
                            {"b", "B", "", TranscriptionProviderOptionType::boolean(), TranscriptionProviderOptionValue::boolean(false)}};
    auto recommended = row;
    recommended.isRecommended = true;
    auto reordered = row;
    std::swap(reordered.availableOptions[0], reordered.availableOptions[1]);
    EXPECT_NE(row, recommended);
    EXPECT_NE(row, reordered);
    // Swapping keeps the same two options, so a hash that merely XORed the element hashes would
    // not notice. Order has to enter the hash as it does equality.
    EXPECT_NE(hashOf(row), hashOf(reordered));

    auto slower = model(Format::unknown);
    slower.speedScore = 0.5;
    EXPECT_NE(model(Format::unknown), slower);

    auto state = LocalTranscriptionModelState::missing("m");
    auto idle = state;
    // A measured speed of zero is a different state from having no speed at all.
    idle.downloadSpeed = 0.0;
    EXPECT_NE(state, idle);

    CloudTranscriptionProviderDescriptor service;
    service.batchModelOptions = {{"a", "A"}, {"b", "B"}};
    auto swapped = service;
    std::swap(swapped.batchModelOptions[0], swapped.batchModelOptions[1]);
    EXPECT_NE(service, swapped);

    EXPECT_NE(TranscriptionProviderBackend::local(model(Format::unknown)), TranscriptionProviderBackend::cloud(service));
}

TEST(TranscriptionDerivedValueTest, UnloadPolicyOptions) {
    using Policy = LocalTranscriptionEngineUnloadPolicy;
    // The order matters because whole vectors are compared. immediately() is a valid policy but is
    // not among the offered options, and it must not compare equal to never().
    const std::vector<Policy> expected{Policy::never(),        Policy::afterIdle(30),  Policy::afterIdle(60),
                                       Policy::afterIdle(180), Policy::afterIdle(300), Policy::afterIdle(600)};
    EXPECT_EQ(Policy::options(), expected);
    EXPECT_NE(Policy::never(), Policy::immediately());
    EXPECT_NE(hashOf(Policy::afterIdle(30)), hashOf(Policy::afterIdle(60)));
}

}  // namespace
