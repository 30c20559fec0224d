#pragma once

#include <platform/testing/PrivateSessionBus.h>
#include <platform/testing/Testing.h>

#include <QString>
#include <QVariantList>

#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace platform::testing {

// The desktop portal (Debian's xdg-desktop-portal) on a private session bus, with a
// remote-desktop backend of our own behind it (python-dbusmock with testing/dbusmock/
// remote_desktop_portal.py, which the portal finds through XDG_DESKTOP_PORTAL_DIR) that checks
// each request the portal passes on. The backend answers Start with `startResponse`: 0 granted,
// 1 cancelled by the user, 2 refused otherwise. For its lifetime DBUS_SESSION_BUS_ADDRESS names
// that bus. Throws std::runtime_error when a peer does not come up.
class PrivatePortal {
public:
    explicit PrivatePortal(unsigned startResponse = 0);
    ~PrivatePortal();
    PrivatePortal(const PrivatePortal&) = delete;
    PrivatePortal& operator=(const PrivatePortal&) = delete;

    const std::string& busAddress() const { return bus_.address(); }
    // What the backend was asked, a line per call ("SelectDevices types=3",
    // "NotifyKeyboardKeycode 28 1"); a call the backend refused is not there.
    std::vector<std::string> calls() const;
    // Ends every started session, as the desktop does when the user stops sharing.
    void closeSessions();

private:
    QVariantList callBackend(const QString& method) const;

    PrivateSessionBus bus_;
    TemporaryDirectory folder_;
    std::unique_ptr<QProcess> backend_;
    std::unique_ptr<QProcess> portal_;
};

}  // namespace platform::testing
