/*
 * Calls the driver through its function table, as a host would, and checks the factory, reference
 * counting, Initialize and how the entry points treat a foreign reference. driver() keeps a
 * reference and some tests leave further ones behind, so counts are compared with a value read
 * just before, except where a test first sets gRefCount itself. The fixture resets the clock, log
 * and IO state before each test, but not the reference count.
 */
#include "MireluneAudioTestSupport.h"

#include "DriverState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace mireluneaudio::testing {
namespace {

using PlugInDriverTest = PlugInTest;

// Reads the count under gStateMutex, the lock that the test below also holds when it writes it.
std::uint32_t referenceCount() {
    std::lock_guard lock(gStateMutex);
    return gRefCount;
}

TEST_F(PlugInDriverTest, TheFactoryAnswersOnlyThePlugInType) {
    const std::uint32_t before = referenceCount();
    PlugInUUID otherType = audioServerPlugInTypeUUID;
    // One flipped bit in the last byte: the factory has to compare the UUID to its very end.
    otherType.bytes[15] ^= 1;
    EXPECT_EQ(MireluneAudio_Create(nullptr, otherType), nullptr);
    EXPECT_EQ(MireluneAudio_Create(nullptr, audioServerPlugInDriverInterfaceUUID), nullptr);
    EXPECT_EQ(referenceCount(), before);
    // The factory hands out the one driver object again and adds a reference, rather than building
    // a second driver.
    EXPECT_EQ(MireluneAudio_Create(nullptr, audioServerPlugInTypeUUID), driver());
    EXPECT_EQ(referenceCount(), before + 1);
}

TEST_F(PlugInDriverTest, QueryInterfaceHandsOutTheDriverForItsTwoInterfaces) {
    struct Case {
        const char* name;
        PlugInUUID uuid;
        OSStatus status;
        bool found;
    };
    PlugInUUID unknown = audioServerPlugInDriverInterfaceUUID;
    unknown.bytes[0] = 0;
    const Case cases[] = {
        {"IUnknown", unknownInterfaceUUID, status::ok, true},
        {"the driver interface", audioServerPlugInDriverInterfaceUUID, status::ok, true},
        {"the plug-in type", audioServerPlugInTypeUUID, status::noInterface, false},
        {"an unknown interface", unknown, status::noInterface, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t before = referenceCount();
        // A non-null start value shows that a refused call clears the pointer and does not merely
        // leave it alone.
        void* interface = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(driverTable().QueryInterface(driver(), c.uuid, &interface), c.status);
        EXPECT_EQ(interface, c.found ? static_cast<void*>(driver()) : nullptr);
        EXPECT_EQ(referenceCount(), before + (c.found ? 1 : 0));
    }
    EXPECT_EQ(driverTable().QueryInterface(driver(), unknownInterfaceUUID, nullptr), status::nullPointer);
}

TEST_F(PlugInDriverTest, ReferenceCountsRiseAndFallButNeverBelowZero) {
    {
        // Zero is forced here so that the returned counts can be checked as absolute numbers.
        std::lock_guard lock(gStateMutex);
        gRefCount = 0;
    }
    auto& table = driverTable();
    EXPECT_EQ(table.AddRef(driver()), 1u);
    EXPECT_EQ(table.AddRef(driver()), 2u);
    EXPECT_EQ(table.Release(driver()), 1u);
    EXPECT_EQ(table.Release(driver()), 0u);
    // A release at zero stays at zero. The AddRef after it returns 1, which shows that the stored
    // count did not wrap to 4294967295.
    EXPECT_EQ(table.Release(driver()), 0u);
    EXPECT_EQ(table.AddRef(driver()), 1u);
}

TEST_F(PlugInDriverTest, InitializeKeepsTheHostAndAnchorsTheClock) {
    // An invented address: Initialize can keep the pointer but must not read through it during
    // this call.
    const auto* host = reinterpret_cast<const AudioServerPlugInHost*>(0x1234);
    // Moves past the anchor that SetUp placed, so the value checked below has to come from
    // Initialize.
    advanceClock(5000);
    ASSERT_EQ(driverTable().Initialize(driver(), host), status::ok);
    EXPECT_EQ(gHost, host);
    EXPECT_EQ(gAnchorHostTime.load(), clockStart + 5000);
    // One second of 1,000,000,000 nanosecond ticks divided by 16,000 frames gives 62,500 ticks per
    // frame.
    EXPECT_EQ(gHostTicksPerFrame.load(), 62500.0);

    char expected[160];
    std::snprintf(expected, sizeof expected, "MireluneAudio: Initialize driver=%p expected=%p host=%p",
                  static_cast<void*>(driver()), static_cast<void*>(driver()), static_cast<const void*>(host));
    EXPECT_EQ(logLines(), std::vector<std::string>{expected});
}

// Every entry point checks the driver reference it is handed.
TEST_F(PlugInDriverTest, AWrongDriverIsRefusedAtEveryEntryPoint) {
    // Has the same pointer-to-pointer shape as a real reference but ends at an int, so an entry
    // point must compare the reference before it uses the table behind it.
    static int notTheDriverObject;
    static auto* wrongInterface = reinterpret_cast<AudioServerPlugInDriverInterface*>(&notTheDriverObject);
    static auto wrong = &wrongInterface;
    static const AudioObjectPropertyAddress address{fourCC("bcls"), scope::global, 0};
    struct Case {
        const char* entryPoint;
        std::function<std::uint32_t()> call;
        // Statuses, counts and booleans are all converted to 32 bits so that one column can hold
        // them.
        std::uint32_t expected;
    };
    auto& t = driverTable();
    // The refusal depends on the call: the counting calls and HasProperty answer 0, while the
    // others return a status that is not the same for all. CreateDevice and DestroyDevice give
    // unsupportedOperation to the right driver, so badObject here shows that the reference is
    // checked first.
    const Case cases[] = {
        {"QueryInterface", [&] { void* out; return t.QueryInterface(wrong, unknownInterfaceUUID, &out); },
         status::badObject},
        {"AddRef", [&] { return t.AddRef(wrong); }, 0},
        {"Release", [&] { return t.Release(wrong); }, 0},
        {"Initialize", [&] { return t.Initialize(wrong, nullptr); }, status::badObject},
        {"CreateDevice", [&] { AudioObjectID id; return t.CreateDevice(wrong, nullptr, nullptr, &id); },
         status::badObject},
        {"DestroyDevice", [&] { return t.DestroyDevice(wrong, 2); }, status::badObject},
        {"AddDeviceClient", [&] { return t.AddDeviceClient(wrong, 2, nullptr); }, status::badObject},
        {"RemoveDeviceClient", [&] { return t.RemoveDeviceClient(wrong, 2, nullptr); }, status::badObject},
        {"PerformDeviceConfigurationChange",
         [&] { return t.PerformDeviceConfigurationChange(wrong, 2, 0, nullptr); }, status::badObject},
        {"AbortDeviceConfigurationChange", [&] { return t.AbortDeviceConfigurationChange(wrong, 2, 0, nullptr); },
         status::badObject},
        {"HasProperty", [&] { return std::uint32_t(t.HasProperty(wrong, 1, 1, &address)); }, 0},
        {"IsPropertySettable",
         [&] { bool out; return t.IsPropertySettable(wrong, 1, 1, &address, &out); }, status::illegalOperation},
        {"GetPropertyDataSize",
         [&] { std::uint32_t out; return t.GetPropertyDataSize(wrong, 1, 1, &address, 0, nullptr, &out); },
         status::unknownProperty},
        {"GetPropertyData",
         [&] {
             std::uint32_t size, data;
             return t.GetPropertyData(wrong, 1, 1, &address, 0, nullptr, 4, &size, &data);
         },
         status::unknownProperty},
        {"SetPropertyData",
         [&] {
             static const AudioObjectPropertyAddress sact{fourCC("sact"), scope::global, 0};
             // Zero would switch the stream off if the call got through, which the check of
             // gInputStreamIsActive after the loop would catch.
             std::uint32_t zero = 0;
             return t.SetPropertyData(wrong, 3, 1, &sact, 0, nullptr, 4, &zero);
         },
         status::unsupportedOperation},
        {"StartIO", [&] { return t.StartIO(wrong, 2, 1); }, status::badObject},
        {"StopIO", [&] { return t.StopIO(wrong, 2, 1); }, status::badObject},
        {"GetZeroTimeStamp",
         [&] {
             double sampleTime;
             std::uint64_t hostTime, seed;
             return t.GetZeroTimeStamp(wrong, 2, 1, &sampleTime, &hostTime, &seed);
         },
         status::illegalOperation},
        {"WillDoIOOperation",
         [&] { bool willDo, inPlace; return t.WillDoIOOperation(wrong, 2, 1, readInputOperation, &willDo, &inPlace); },
         status::illegalOperation},
        {"BeginIOOperation", [&] { return t.BeginIOOperation(wrong, 2, 1, readInputOperation, 512, nullptr); },
         status::badObject},
        {"DoIOOperation",
         [&] {
             std::int16_t buffer[16];
             return t.DoIOOperation(wrong, 2, 3, 1, readInputOperation, 16, nullptr, buffer, nullptr);
         },
         status::badObject},
        {"EndIOOperation", [&] { return t.EndIOOperation(wrong, 2, 1, readInputOperation, 512, nullptr); },
         status::badObject},
    };
    // Taken before the loop: a refused call must also leave the shared state as it was.
    const std::uint32_t references = referenceCount();
    const std::uint32_t active = gInputStreamIsActive;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryPoint);
        EXPECT_EQ(c.call(), c.expected);
    }
    EXPECT_EQ(referenceCount(), references);
    EXPECT_EQ(gInputStreamIsActive, active);
    EXPECT_EQ(gIOIsRunning, 0u);
}

// Device creation and destruction are unsupported, even for device 2, which exists. The client,
// configuration and begin/end calls answer ok, although the client pointer is null and no IO was
// started.
TEST_F(PlugInDriverTest, TheRightDriverGetsTheFixedAnswersOfTheDeviceCalls) {
    auto& t = driverTable();
    AudioObjectID created = 0;
    EXPECT_EQ(t.CreateDevice(driver(), nullptr, nullptr, &created), status::unsupportedOperation);
    EXPECT_EQ(t.DestroyDevice(driver(), 2), status::unsupportedOperation);
    EXPECT_EQ(t.AddDeviceClient(driver(), 2, nullptr), status::ok);
    EXPECT_EQ(t.RemoveDeviceClient(driver(), 2, nullptr), status::ok);
    EXPECT_EQ(t.PerformDeviceConfigurationChange(driver(), 2, 0, nullptr), status::ok);
    EXPECT_EQ(t.AbortDeviceConfigurationChange(driver(), 2, 0, nullptr), status::ok);
    EXPECT_EQ(t.BeginIOOperation(driver(), 2, 1, readInputOperation, 512, nullptr), status::ok);
    EXPECT_EQ(t.EndIOOperation(driver(), 2, 1, readInputOperation, 512, nullptr), status::ok);
}

}  // namespace
}  // namespace mireluneaudio::testing
