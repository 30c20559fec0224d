#include <pellucor/ConnectedRemoteHIDService.h>

#include "PellucorTestSupport.h"

#include <platform/testing/SimulatedHidManager.h>

#include <gtest/gtest.h>

namespace pellucor {
namespace {

using namespace pellucor_test;
using platform::HidProperty;
using Properties = std::map<std::string, HidProperty>;

Properties remoteProperties(std::int64_t registryID, std::string name = "Siri Remote", std::int64_t product = 0x0315) {
    return {{"Product", std::move(name)}, {"RegistryID", registryID}, {"VendorID", std::int64_t{76}},
            {"ProductID", product},       {"Transport", std::string("Bluetooth")}};
}

class ConnectedRemoteHIDServiceTest : public ::testing::Test {
protected:
    ConnectedRemoteHIDService& make(std::optional<std::string> prefix = std::nullopt) {
        service = std::make_unique<ConnectedRemoteHIDService>(std::move(prefix), system.factory());
        service->onSnapshotChanged = [this](const ConnectedRemoteHIDSnapshot& snapshot) { snapshots.push_back(snapshot); };
        service->onRawPayload = [this](const Bytes& payload) { payloads.push_back(payload); };
        service->onTransportEvents = [this](const std::vector<PellucorEvent>& list) { events.push_back(list); };
        return *service;
    }

    platform::testing::SimulatedHidSystem system;
    std::vector<ConnectedRemoteHIDSnapshot> snapshots;
    std::vector<Bytes> payloads;
    std::vector<std::vector<PellucorEvent>> events;
    std::unique_ptr<ConnectedRemoteHIDService> service;  // stops, and publishes, before the rest goes
};

TEST_F(ConnectedRemoteHIDServiceTest, SummaryIdsFallBackToNameLocationAndUsage) {
    platform::testing::SimulatedHidDevice withRegistry(remoteProperties(4294971234));
    EXPECT_EQ(ConnectedRemoteHIDService::summarize(withRegistry)->id, "4294971234");

    platform::testing::SimulatedHidDevice without({{"Product", std::string("Siri Remote")},
                                                   {"PrimaryUsagePage", std::int64_t{65280}},
                                                   {"PrimaryUsage", std::int64_t{11}},
                                                   {"Transport", std::int64_t{5}}});
    auto summary = ConnectedRemoteHIDService::summarize(without);
    ASSERT_TRUE(summary);
    EXPECT_EQ(*summary, (ConnectedRemoteHIDDevice{"Siri Remote-0-65280-11", "Siri Remote", "Unknown", 0, 0, 65280, 11}));

    EXPECT_FALSE(ConnectedRemoteHIDService::summarize(platform::testing::SimulatedHidDevice({{"Product", std::string()}})));
    EXPECT_FALSE(ConnectedRemoteHIDService::summarize(platform::testing::SimulatedHidDevice({{"Product", std::int64_t{1}}})));
}

TEST_F(ConnectedRemoteHIDServiceTest, AcceptsByVendorProductNameAndPrefix) {
    struct Case {
        std::optional<std::string> prefix;
        std::int64_t vendor, product;
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {std::nullopt, 76, 0x0221, "Keyboard", true},
        {std::nullopt, 76, 0x9999, "My REMOTE", true},
        {std::nullopt, 76, 0x9999, "SIRI thing", true},
        {std::nullopt, 76, 0x9999, "Apple TV box", true},
        {std::nullopt, 76, 0x9999, "Keyboard", false},
        {"Mirelune", 76, 0x9999, "mirelune pad", true},
        {"Mirelune", 76, 0x9999, "Pad Mirelune", false},
        {"Mirelune", 77, 0x0315, "Siri Remote", false},
        {std::nullopt, 0, 0x0315, "Remote", false},
    };
    for (const Case& c : cases) {
        ConnectedRemoteHIDService service(c.prefix, system.factory());
        EXPECT_EQ(service.accepts({"1", c.name, "USB", c.vendor, c.product, 0, 0}), c.accepted) << c.name;
    }
}

TEST_F(ConnectedRemoteHIDServiceTest, ListeningStatusCountsTheAcceptedInterfaces) {
    struct Case {
        std::optional<std::string> prefix;
        int remotes;
        std::string status;
    };
    const Case cases[] = {
        {std::nullopt, 0, "Listening for connected Siri Remote HID devices"},
        {std::nullopt, 1, "Listening to 1 connected Siri Remote HID interface"},
        {std::nullopt, 2, "Listening to 2 connected Siri Remote HID interfaces"},
        {"Pad", 0, "Listening for connected Pad HID devices"},
    };
    for (const Case& c : cases) {
        platform::testing::SimulatedHidSystem fresh;
        for (int i = 0; i < c.remotes; ++i) fresh.addDevice(remoteProperties(i + 1));
        fresh.addDevice({{"VendorID", std::int64_t{76}}, {"ProductID", std::int64_t{0x0315}}});  // nameless: ignored
        fresh.addDevice(remoteProperties(50, "Keyboard", 0x9999));  // not matched by the manager at all
        std::vector<ConnectedRemoteHIDSnapshot> published;
        ConnectedRemoteHIDService service(c.prefix, fresh.factory());
        service.onSnapshotChanged = [&](const ConnectedRemoteHIDSnapshot& snapshot) { published.push_back(snapshot); };
        service.startListening();
        service.startListening();  // already listening: nothing
        ASSERT_EQ(published.size(), 1u) << c.status;
        EXPECT_EQ(published[0].status, c.status);
        EXPECT_TRUE(published[0].isListening);
        EXPECT_EQ(published[0].devices.size(), static_cast<std::size_t>(c.remotes));
    }
}

TEST_F(ConnectedRemoteHIDServiceTest, FailuresToCreateOrOpenLeaveItStartable) {
    auto& hid = make();
    hid.stopListening();  // never started: nothing
    EXPECT_TRUE(snapshots.empty());
    EXPECT_EQ(hid.status(), "Idle");

    system.createSucceeds = false;
    hid.startListening();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots.back(), (ConnectedRemoteHIDSnapshot{"Could not create HID manager", false, {}}));

    system.createSucceeds = true;
    system.openResult = -1;
    hid.startListening();
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots.back().status, "Could not open HID manager: 0xFFFFFFFF");
    EXPECT_FALSE(snapshots.back().isListening);
    hid.stopListening();  // holds no manager
    EXPECT_EQ(snapshots.size(), 2u);

    system.openResult = 0;
    hid.startListening();
    EXPECT_TRUE(hid.isListening());
    EXPECT_EQ(system.lastMatching().size(), 10u);
    EXPECT_EQ(system.lastMatching().front(), (platform::HidMatch{76, 0x0221}));
}

TEST_F(ConnectedRemoteHIDServiceTest, ArrivalsRemovalsAndSorting) {
    auto b2 = system.addDevice(remoteProperties(2, "Siri Remote B"));
    auto& hid = make();
    hid.startListening();
    auto a9 = system.arrive(remoteProperties(9, "Siri Remote"));
    EXPECT_EQ(snapshots.back().status, "Connected HID interface: Siri Remote");
    auto a10 = system.arrive(remoteProperties(10, "Siri Remote"));
    std::vector<std::string> ids;
    for (const auto& device : snapshots.back().devices) ids.push_back(device.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"10", "9", "2"}));  // by name, then id as text

    const std::size_t before = snapshots.size();
    system.arrive({{"Product", std::string("Magic Keyboard")}, {"VendorID", std::int64_t{76}}, {"ProductID", std::int64_t{0x0315}}});
    system.arrive({{"Product", std::string("Siri Remote")}, {"VendorID", std::int64_t{1}}, {"ProductID", std::int64_t{0x0315}}});
    EXPECT_EQ(snapshots.size(), before + 1);  // the first passes by product id, the second is not matched

    system.remove(a9);
    EXPECT_EQ(snapshots.back().status, "HID interface removed: Siri Remote");
    EXPECT_FALSE(a9->hasHandler());
    hid.stopListening();
    EXPECT_EQ(snapshots.back(), (ConnectedRemoteHIDSnapshot{"Stopped", false, {}}));
    EXPECT_FALSE(b2->hasHandler());
    EXPECT_EQ(system.openManagerCount(), 0u);
}

TEST_F(ConnectedRemoteHIDServiceTest, LastRemovalSaysNoneMatch) {
    auto only = system.addDevice(remoteProperties(3));
    make().startListening();
    system.remove(only);
    EXPECT_EQ(snapshots.back().status, "No matching connected HID interfaces");
    EXPECT_TRUE(snapshots.back().devices.empty());
}

TEST_F(ConnectedRemoteHIDServiceTest, ReportBufferIsAtLeast64Bytes) {
    auto small = system.addDevice(remoteProperties(1));
    Properties large = remoteProperties(2);
    large["MaxInputReportSize"] = std::int64_t{300};
    auto big = system.addDevice(large);
    make().startListening();
    EXPECT_EQ(small->registeredCapacities(), std::vector<std::size_t>{64});
    EXPECT_EQ(big->registeredCapacities(), std::vector<std::size_t>{300});
}

TEST_F(ConnectedRemoteHIDServiceTest, ReportIdIsPutInFrontWhenMissing) {
    struct Case {
        std::uint32_t reportID;
        std::string bytes, payload;
    };
    const Case cases[] = {{0, "01 02", "01 02"}, {1, "01 02", "01 02"}, {2, "01 02", "02 01 02"},
                          {7, "", "07"},         {300, "01", "01"},      {255, "", "FF"}};
    auto device = system.addDevice(remoteProperties(1));
    make().startListening();
    for (const Case& c : cases) {
        payloads.clear();
        device->sendReport(c.reportID, hex(c.bytes));
        ASSERT_EQ(payloads.size(), 1u);
        EXPECT_EQ(payloads[0], hex(c.payload)) << c.reportID;
    }
    for (const auto& list : events) EXPECT_FALSE(list.empty());  // no empty event list is ever delivered
}

TEST_F(ConnectedRemoteHIDServiceTest, ParsesAgainWithoutALeading0xFF) {
    auto device = system.addDevice(remoteProperties(1));
    make().startListening();
    device->sendReport(0xFF, hex("FF FB 08 00"));
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0], hex("FF FB 08 00"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (std::vector<PellucorEvent>{pressed(RemoteCommand::select)}));
    device->sendReport(0, hex("FB 00 00"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], (std::vector<PellucorEvent>{released(RemoteCommand::select)}));
}

}  // namespace
}  // namespace pellucor
