#pragma once

#include <platform/testing/Testing.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <sys/types.h>

namespace platform::testing {

// A private X server (Xvfb) for a test, optionally with openbox managing its windows; DISPLAY
// points at it for the scope, and where the test gave no session bus, DBUS_SESSION_BUS_ADDRESS
// at one that never answers; `serverArguments` go to Xvfb as well ("-extension", "XTEST").
// Throws when a peer cannot be started.
class PrivateXServer {
public:
    explicit PrivateXServer(const std::string& screen = "640x480x24", bool withWindowManager = false,
                            const std::vector<std::string>& serverArguments = {});
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& display() const { return display_; }
    // Ends the server at once, as a crash would. Its display number stays taken until this object
    // goes, so that no other server started meanwhile (another test's) answers on it.
    void kill();
    // Maps a top-level window and waits until the window manager, if any, has framed it.
    std::uint32_t openWindow(int x, int y, int width, int height);

private:
    struct Windows;
    pid_t server_ = 0;
    pid_t windowManager_ = 0;
    std::string display_;
    std::optional<ScopedEnvironment> displayVariable_;
    std::optional<ScopedEnvironment> noSessionBus_;
    std::unique_ptr<Windows> windows_;
    int heldSocket_ = -1;  // the display's socket name, held once kill() ended the server
};

}  // namespace platform::testing
