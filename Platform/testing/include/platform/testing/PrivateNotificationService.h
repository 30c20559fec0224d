#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

class SessionBusMock;

// The desktop's notification service (python-dbusmock's notification_daemon) on the session bus
// that DBUS_SESSION_BUS_ADDRESS names when it is made, for its lifetime. Throws
// std::runtime_error when it does not take its name.
class PrivateNotificationService {
public:
    PrivateNotificationService();
    ~PrivateNotificationService();
    PrivateNotificationService(const PrivateNotificationService&) = delete;
    PrivateNotificationService& operator=(const PrivateNotificationService&) = delete;

    // Each notification shown so far, in order, as "<application>: <summary>: <body>".
    std::vector<std::string> notifications() const;

private:
    std::unique_ptr<SessionBusMock> mock_;
};

}  // namespace platform::testing
