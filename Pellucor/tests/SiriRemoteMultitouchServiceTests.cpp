#include <pellucor/SiriRemoteMultitouchService.h>

#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/SimulatedMultitouchSource.h>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using keelbase::SiriRemoteTouchPoint;
using platform::MultitouchContact;
using platform::testing::SimulatedMultitouchSource;

const SimulatedMultitouchSource::Device remote{std::nullopt, {2775, 2775}};

class SiriRemoteMultitouchServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<SimulatedMultitouchSource> source = std::make_shared<SimulatedMultitouchSource>();
    std::shared_ptr<platform::testing::ScriptedAccessibility> accessibility =
        std::make_shared<platform::testing::ScriptedAccessibility>();
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::vector<SiriRemoteTouchPoint>> touchLists;

    std::unique_ptr<pellucor::SiriRemoteMultitouchService> makeService() {
        auto service = std::make_unique<pellucor::SiriRemoteMultitouchService>(source, accessibility, [this](std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
        service->onTouchesChanged = [this](const std::vector<SiriRemoteTouchPoint>& touches) {
            std::lock_guard lock(mutex);
            touchLists.push_back(touches);
        };
        return service;
    }
};

TEST_F(SiriRemoteMultitouchServiceTest, StartGates) {
    struct Case {
        const char* name;
        bool trusted;
        bool loaded;
        bool listReadable;
        bool withDevice;
        const char* line;
    };
    const Case cases[] = {
        {"not trusted", false, true, true, true,
         "Mirelune: Cannot start MultitouchService because Accessibility permission is not authorized."},
        {"required call missing", true, false, true, true, "Mirelune: MultitouchSupport API is not loaded"},
        {"null list", true, true, false, true, "Mirelune: Cannot read the input devices in /dev/input, so the remote's touch surface is not used"},
        {"empty list", true, true, true, false, "Mirelune: No connected Siri Remote touch surfaces found among the input devices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source = std::make_shared<SimulatedMultitouchSource>();
        accessibility->trusted = c.trusted;
        source->loaded = c.loaded;
        source->listReadable = c.listReadable;
        if (c.withDevice) source->addDevice(remote);
        lines.clear();
        auto service = makeService();
        service->start();
        EXPECT_FALSE(service->isListening());
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
        if (!c.trusted) {
            EXPECT_TRUE(source->calls().empty());
        }
    }
}

TEST_F(SiriRemoteMultitouchServiceTest, UnreadableInputDevicesAreReportedOnceAcrossStarts) {
    source->listReadable = false;
    auto service = makeService();
    for (int start = 0; start < 3; ++start) service->start();
    EXPECT_EQ(lines, std::vector<std::string>{
                         "Mirelune: Cannot read the input devices in /dev/input, so the remote's touch surface is not used"});
}

TEST_F(SiriRemoteMultitouchServiceTest, StartingTwiceWhileListeningDoesNothing) {
    source->addDevice(remote);
    auto service = makeService();
    service->start();
    const auto calls = source->calls();
    service->start();
    EXPECT_TRUE(service->isListening());
    EXPECT_EQ(source->calls(), calls);
    EXPECT_EQ(lines, std::vector<std::string>{"Mirelune: Started listening to 1 Siri Remote touch surface(s)"});
}

TEST_F(SiriRemoteMultitouchServiceTest, SurfaceSelection) {
    struct Case {
        const char* name;
        SimulatedMultitouchSource::Device device;
        bool offersOptionalCalls;
        bool accepted;
    };
    const Case cases[] = {
        {"built in, remote-sized", {std::nullopt, {2775, 2775}, true}, true, false},
        {"sensor 12 by 6", {{{12, 6}}, {100, 100}}, true, true},
        {"sensor 6 by 12", {{{6, 12}}, {100, 100}}, true, true},
        {"sensor 12 by 12, other surface", {{{12, 12}}, {100, 100}}, true, false},
        {"surface 2775 by 2775", {{{0, 0}}, {2775, 2775}}, true, true},
        {"no optional calls, sensor 12 by 6", {{{12, 6}}, {100, 100}}, false, false},
        {"no optional calls, built in but 2775 by 2775", {std::nullopt, {2775, 2775}, true}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source = std::make_shared<SimulatedMultitouchSource>();
        source->offersSensorDimensions = source->offersBuiltInFlag = c.offersOptionalCalls;
        const auto device = source->addDevice(c.device);
        auto service = makeService();
        service->start();
        EXPECT_EQ(service->isListening(), c.accepted);
        EXPECT_EQ(source->startedDevices().contains(device), c.accepted);
    }
}

TEST_F(SiriRemoteMultitouchServiceTest, OneOfTwoSurfacesFailingToStartLeavesTheOtherRunning) {
    const auto failing = source->addDevice({std::nullopt, {2775, 2775}, false, -7});
    const auto working = source->addDevice(remote);
    auto service = makeService();
    service->start();
    EXPECT_TRUE(service->isListening());
    EXPECT_EQ(lines, (std::vector<std::string>{"Mirelune: Failed to start multitouch device (status: -7)",
                                               "Mirelune: Started listening to 1 Siri Remote touch surface(s)"}));
    EXPECT_EQ(source->registeredDevices(), (std::set{failing, working}));
    service->stop();
    EXPECT_TRUE(source->registeredDevices().empty());
    EXPECT_TRUE(source->startedDevices().empty());
}

TEST_F(SiriRemoteMultitouchServiceTest, AStartWithNoSurfaceStartedRegistersNothingTwiceAndLeavesNothingBehind) {
    const auto device = source->addDevice({std::nullopt, {2775, 2775}, false, 1});
    auto service = makeService();
    service->start();
    EXPECT_FALSE(service->isListening());
    EXPECT_TRUE(source->registeredDevices().empty());
    service->start();
    auto calls = source->calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "register"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "unregister"), 2);
    service.reset();
    EXPECT_TRUE(source->registeredDevices().empty());
    source->play(device, {{{3, 1, 0.5f, 0.5f}}});  // no service to reach
}

TEST_F(SiriRemoteMultitouchServiceTest, FramesBecomeTouchPoints) {
    struct Case {
        const char* name;
        std::vector<std::vector<MultitouchContact>> frames;
        std::vector<SiriRemoteTouchPoint> lastTouches;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"began, moved, ended",
         {{{3, 1, 0.25f, 0.5f}}, {{4, 1, 0.5f, 0.75f, 1.5f, -2.0f}}, {{5, 1, 0.5f, 0.75f}}},
         {},
         {"Mirelune Clickpad Touch Began: ID=1, X=0.2500, Y=0.5000",
          "Mirelune Clickpad Moved: ID=1, X=0.5000, Y=0.7500, dx=0.2500, dy=0.2500, velocity=(1.50, -2.00)",
          "Mirelune Clickpad Touch Ended: ID=1"}},
        {"moved without a stored position", {{{4, 9, 0.1f, 0.2f}}}, {{9, 0.1f, 0.2f, 4}}, {}},
        {"began beside ended", {{{3, 1, 0.3f, 0.4f}, {5, 2}}}, {{1, 0.3f, 0.4f, 3}},
         {"Mirelune Clickpad Touch Began: ID=1, X=0.3000, Y=0.4000", "Mirelune Clickpad Touch Ended: ID=2"}},
        {"unknown state", {{{7, 1, 0.3f, 0.4f}}}, {}, {}},
        {"identifiers not seen are dropped",
         {{{3, 1, 0.3f, 0.4f}, {3, 2, 0.6f, 0.4f}}, {{4, 2, 0.6f, 0.5f}}, {{4, 1, 0.3f, 0.4f}}},
         {{1, 0.3f, 0.4f, 4}},
         {"Mirelune Clickpad Touch Began: ID=1, X=0.3000, Y=0.4000", "Mirelune Clickpad Touch Began: ID=2, X=0.6000, Y=0.4000",
          "Mirelune Clickpad Moved: ID=2, X=0.6000, Y=0.5000, dx=0.0000, dy=0.1000, velocity=(0.00, 0.00)"}},
        {"empty frame", {{{3, 1, 0.3f, 0.4f}}, {}, {{4, 1, 0.3f, 0.4f}}}, {{1, 0.3f, 0.4f, 4}},
         {"Mirelune Clickpad Touch Began: ID=1, X=0.3000, Y=0.4000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source = std::make_shared<SimulatedMultitouchSource>();
        const auto device = source->addDevice(remote);
        auto service = makeService();
        service->start();
        lines.clear();
        touchLists.clear();
        source->play(device, c.frames);
        ASSERT_EQ(touchLists.size(), c.frames.size());
        EXPECT_EQ(touchLists.back(), c.lastTouches);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(SiriRemoteMultitouchServiceTest, StopTellsTheOwnerOnceThatNoFingerIsDown) {
    const auto device = source->addDevice(remote);
    auto service = makeService();
    service->stop();
    EXPECT_TRUE(touchLists.empty());
    service->start();
    source->play(device, {{{3, 1, 0.5f, 0.5f}}});
    touchLists.clear();
    lines.clear();
    service->stop();
    service->stop();
    EXPECT_EQ(touchLists, std::vector<std::vector<SiriRemoteTouchPoint>>{{}});
    EXPECT_EQ(lines, std::vector<std::string>{"Mirelune: Stopped listening to Siri Remote touch surface(s)"});
    EXPECT_FALSE(service->isListening());
    // A restart begins afresh: the finger of before has no stored position.
    service->start();
    lines.clear();
    source->play(device, {{{4, 1, 0.6f, 0.5f}}});
    EXPECT_TRUE(lines.empty());
}

}  // namespace
