/*
 * Pins down the outward form of the remote, audio, analytics and workstream value types: the exact
 * raw strings of their enums, their titles, the JSON text of a record, and what counts as equal.
 * One template helper walks an enum through the base coding functions, and the enum tests only
 * hand it their tables. The record tests start from a valid sample and change one field or key at
 * a time, so a failure points at that change. Each test builds its own values, so they can run in
 * any order.
 */
#include <keelbase/audio/AudioInputDevice.h>
#include <keelbase/remote/BluetoothRemoteDevice.h>
#include <keelbase/remote/DragLockChargePhase.h>
#include <keelbase/analytics/NoOpAnalyticsReporter.h>
#include <keelbase/automation/ProjectWorkstream.h>
#include <keelbase/remote/RemoteCommand.h>
#include <keelbase/remote/RemoteDeviceInfo.h>
#include <keelbase/automation/ReverseEngineeringFinding.h>
#include <keelbase/remote/SiriRemoteTouchPoint.h>
#include <keelbase/audio/SystemAudioRoute.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace keelbase {
namespace {

// Every raw value reads back to its case, in declaration order, and near misses read as none.
template <class E>
void expectRawValues(const std::vector<std::pair<E, std::string>>& cases, const std::vector<std::string>& nearMisses) {
    // This stops the helper when the counts differ, because the loop indexes allCases by the
    // table's position and a longer table would read past its end. It also makes a newly added
    // enumerator fail until it gets a row here.
    ASSERT_EQ(base::allCases<E>().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [value, raw] = cases[i];
        SCOPED_TRACE(raw);
        EXPECT_EQ(base::allCases<E>()[i], value);
        EXPECT_EQ(base::rawValue(value), raw);
        EXPECT_EQ(base::fromRawValue<E>(raw), value);
        // The expected text is the raw value between quotes with no escaping, so it holds only for
        // raw values that need none in JSON.
        EXPECT_EQ(base::writeJson(base::encode(value)), "\"" + raw + "\"");
        EXPECT_EQ(base::decode<E>(base::Json(raw)), value);
    }
    for (const auto& raw : nearMisses) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(base::fromRawValue<E>(raw), std::nullopt);
        // The same bad text is handled in two ways: the lookup returns nullopt, while decoding
        // throws.
        EXPECT_THROW(base::decode<E>(base::Json(raw)), base::DecodingError);
    }
}

TEST(RemoteRecordsTest, RemoteCommandRawValues) {
    using enum RemoteCommand;
    // The near misses vary letter case, add underscores and put a space before or after, so a
    // match that folds case or trims its input would fail here.
    expectRawValues<RemoteCommand>(
        {{up, "up"}, {down, "down"}, {left, "left"}, {right, "right"}, {select, "select"}, {back, "back"},
         {home, "home"}, {playPause, "playPause"}, {volumeUp, "volumeUp"}, {volumeDown, "volumeDown"},
         {microphoneHold, "microphoneHold"}, {mute, "mute"}, {power, "power"}},
        {"Up", "UP", "PlayPause", "play_pause", "playpause", "microphone_hold", "MICROPHONEHOLD", " up", "up ", ""});
    EXPECT_EQ(id(RemoteCommand::playPause), "playPause");
}

TEST(RemoteRecordsTest, OtherRawValueVocabularies) {
    {
        // The helper's own trace shows just the raw text, so this outer trace tells which enum a
        // failure belongs to.
        SCOPED_TRACE("DragLockChargePhase");
        using enum DragLockChargePhase;
        // The spelling with two l's is the stored one; "canceled" must be rejected.
        expectRawValues<DragLockChargePhase>({{started, "started"}, {completed, "completed"}, {cancelled, "cancelled"}},
                                             {"Started", "canceled", "COMPLETED"});
    }
    {
        SCOPED_TRACE("AudioInputRouteKind");
        using enum AudioInputRouteKind;
        expectRawValues<AudioInputRouteKind>(
            {{siriRemoteVirtualMicrophone, "siriRemoteVirtualMicrophone"}, {systemMicrophone, "systemMicrophone"}},
            {"SystemMicrophone", "system_microphone", "siri_remote_virtual_microphone"});
    }
    {
        SCOPED_TRACE("DictationAnalyticsEvent::Source");
        using enum DictationAnalyticsEvent::Source;
        // Here the raw values are in snake case while the enumerators are not, so the enumerator's
        // own spelling, such as "siriRemote", is among the near misses.
        expectRawValues<DictationAnalyticsEvent::Source>({{siriRemote, "siri_remote"}, {systemMic, "system_mic"}},
                                                         {"siriRemote", "systemMic", "SIRI_REMOTE", "system-mic"});
    }
    {
        SCOPED_TRACE("ProjectWorkstream::Status");
        using enum ProjectWorkstream::Status;
        expectRawValues<ProjectWorkstream::Status>({{ready, "ready"}, {investigating, "investigating"}, {blocked, "blocked"}},
                                                   {"Ready", "BLOCKED", "investigate"});
    }
}

TEST(RemoteRecordsTest, TitlesComeFromTheStringTable) {
    EXPECT_EQ(title(RemoteCommand::up), "Up");
    EXPECT_EQ(title(RemoteCommand::volumeDown), "Volume Down");
    EXPECT_EQ(title(ProjectWorkstream::Status::investigating), "Investigating");
    // No title falls back to its bare key.
    for (auto command : base::allCases<RemoteCommand>()) {
        const auto text = title(command);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find("RemoteCommand."), std::string::npos) << text;
    }
    for (auto status : base::allCases<ProjectWorkstream::Status>())
        EXPECT_EQ(title(status).find("ProjectWorkstream."), std::string::npos) << title(status);
}

// The initialiser is positional, so its order must follow the record's fields: one input channel,
// zero outputs, then the rate and the preferred flag. Each call returns a new value, which lets a
// test alter its copy freely.
AudioInputDevice remoteMicrophone() {
    return {"mirelune-remote", "Mirelune Microphone", "mirelune.remote.uid", 1, 0, 16000, true,
            AudioInputRouteKind::siriRemoteVirtualMicrophone};
}

TEST(RemoteRecordsTest, AudioInputDeviceCodedForm) {
    const auto device = remoteMicrophone();
    const auto text = base::writeJson(base::encode(device));
    // Comparing the whole text also fixes the key order and the number format: the rate of 16000
    // is written as 16000.0, while the channel counts stay integers.
    EXPECT_EQ(text,
              R"({"id":"mirelune-remote","name":"Mirelune Microphone","uid":"mirelune.remote.uid","inputChannelCount":1,)"
              R"("outputChannelCount":0,"nominalSampleRate":16000.0,"isPreferred":true,"kind":"siriRemoteVirtualMicrophone"})");
    // Decoding starts from the text, not from the encoded value, so the round trip covers the
    // writer and the parser too.
    const auto decoded = base::decode<AudioInputDevice>(base::parseJson(text));
    EXPECT_EQ(decoded, device);
    EXPECT_TRUE(decoded.isSiriRemoteVirtualMicrophone());

    // Only the keys set below differ from the valid text, so the remaining ones still satisfy the
    // decoder.
    auto builtIn = base::parseJson(text);
    builtIn["kind"] = "systemMicrophone";
    builtIn["nominalSampleRate"] = 44100;  // an integer is a valid rate
    builtIn["extra"] = "ignored";
    const auto system = base::decode<AudioInputDevice>(builtIn);
    EXPECT_FALSE(system.isSiriRemoteVirtualMicrophone());
    EXPECT_EQ(system.nominalSampleRate, 44100.0);
}

// Breaks one key of a valid encoding at a time, first by removing it, then by setting it to null,
// then by giving it a wrong value.
TEST(RemoteRecordsTest, AudioInputDeviceNeedsEveryKeyWithItsType) {
    const auto good = base::encode(remoteMicrophone());
    for (const auto* key : {"id", "name", "uid", "inputChannelCount", "outputChannelCount", "nominalSampleRate",
                            "isPreferred", "kind"}) {
        SCOPED_TRACE(key);
        auto missing = good;
        missing.erase(key);
        // A try block is used instead of EXPECT_THROW because the error's kind and path are
        // inspected; the ADD_FAILURE line catches the case where nothing is thrown.
        try {
            base::decode<AudioInputDevice>(missing);
            ADD_FAILURE() << "decoded without " << key;
        } catch (const base::DecodingError& error) {
            EXPECT_EQ(error.kind(), base::DecodingError::Kind::keyNotFound);
            // The record is the top-level value, so the path consists of the key alone.
            EXPECT_EQ(error.codingPathText(), key);
        }
        // A null is refused just like a missing key: none of these eight fields is optional.
        auto null = good;
        null[key] = nullptr;
        EXPECT_THROW(base::decode<AudioInputDevice>(null), base::DecodingError);
    }
    struct Case {
        const char* key;
        base::Json value;
    };
    // The values are close to valid ones: 1.5 for an integer count, 1 for a boolean, digits inside
    // a string. "SystemMicrophone" has the right JSON type but is not a raw value.
    const Case wrongTypes[] = {
        {"id", 7},
        {"inputChannelCount", "1"},
        {"outputChannelCount", 1.5},
        {"nominalSampleRate", "16000"},
        {"isPreferred", 1},
        {"kind", "SystemMicrophone"},
        {"kind", 0},
    };
    for (const auto& c : wrongTypes) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        auto bad = good;
        bad[c.key] = c.value;
        EXPECT_THROW(base::decode<AudioInputDevice>(bad), base::DecodingError);
    }
}

TEST(RemoteRecordsTest, RecordsDifferingInOneFieldAreUnequal) {
    // Both fractions are exact in binary floating point, so comparing them involves no rounding.
    const SiriRemoteTouchPoint touch{3, 0.25f, 0.5f, 4};
    EXPECT_EQ(touch, (SiriRemoteTouchPoint{3, 0.25f, 0.5f, 4}));
    EXPECT_NE(touch, (SiriRemoteTouchPoint{3, 0.25f, 0.5f, 7}));

    const auto peripheral = *base::UUID::fromString("6A1F0C4E-2B7D-4E8A-9C3F-1D2E3F4A5B6C");
    const BluetoothRemoteDevice seen{peripheral, "Remote", -52, "connected", {"180F", "1812"}, base::Date{1000}};
    auto later = seen;
    // Half a second is enough to make the dates differ, so equality must not round to whole
    // seconds.
    later.lastSeen = base::Date{1000.5};
    EXPECT_NE(seen, later);
    auto reordered = seen;
    // The same two services in another order make an unequal record: the list is compared as a
    // sequence, not as a set.
    reordered.serviceUUIDs = {"1812", "180F"};
    EXPECT_NE(seen, reordered);

    auto device = remoteMicrophone();
    auto resampled = device;
    resampled.nominalSampleRate = 48000;
    EXPECT_NE(device, resampled);
    // Three values go in and two remain, since device and the new remoteMicrophone() are equal.
    // This needs a hash that agrees with equality.
    const std::unordered_set<AudioInputDevice> devices{device, resampled, remoteMicrophone()};
    EXPECT_EQ(devices.size(), 2u);

    const SystemAudioRoute route{"remote", "Remote", "Records from the remote.", true};
    const std::unordered_set<SystemAudioRoute> routes{route, {"remote", "Remote", "Records from the remote.", false}};
    EXPECT_EQ(routes.size(), 2u);

    const DictationAnalyticsEvent noCount{2.5, "whisper-small", DictationAnalyticsEvent::Source::systemMic, true,
                                          std::nullopt, std::nullopt};
    auto zeroCount = noCount;
    // A count of zero is a known value and must stay distinct from an absent count.
    zeroCount.outputWordCount = 0;
    EXPECT_NE(noCount, zeroCount);

    const ProjectWorkstream workstream{"hid", "HID reports", "Read the remote's reports.", ProjectWorkstream::Status::ready};
    auto blocked = workstream;
    blocked.status = ProjectWorkstream::Status::blocked;
    EXPECT_NE(workstream, blocked);
    EXPECT_EQ(std::unordered_set<ProjectWorkstream>({workstream, blocked, workstream}).size(), 2u);
    const ReverseEngineeringFinding finding{"opus", "Voice frames", "Frames carry Opus audio."};
    EXPECT_EQ(std::unordered_set<ReverseEngineeringFinding>({finding, finding}).size(), 1u);

    const RemoteDeviceInfo unknownBattery{"Remote", std::nullopt};
    EXPECT_FALSE(unknownBattery.batteryLevel.has_value());
}

// The calls go through the interface pointer and there is no result to check, so the test passes
// when each one returns without throwing. The last two calls show that a property takes either
// text or nullopt.
TEST(RemoteRecordsTest, NoOpReporterAcceptsEveryEvent) {
    std::unique_ptr<AnalyticsReporting> reporter = std::make_unique<NoOpAnalyticsReporter>();
    reporter->recordDictation({1.0, "model", DictationAnalyticsEvent::Source::siriRemote, false, "no speech", std::nullopt});
    reporter->recordSiriRemoteBound();
    reporter->recordTappelinPreferences({"dark", true, true, false, true, false, 1.0, 600, "cyan"});
    reporter->recordOverlayPreferences({"orb", false, true, true, false, "clear", true, 18, 14});
    reporter->recordAggregatedRemoteUsage({3600, {{"select", 4}}, 2, 30, 1, 30.0});
    reporter->setUserProperty("plan", "free");
    reporter->setUserProperty("plan", std::nullopt);
}

}  // namespace
}  // namespace keelbase
