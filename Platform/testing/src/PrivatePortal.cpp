/*
 * Runs the real xdg-desktop-portal in front of a python-dbusmock backend for remote desktop
 * sessions, both on the bus of bus_. The constructor writes a portal description that leads the
 * portal to the backend, waits until the backend owns its name, and only then starts the portal
 * and waits for its RemoteDesktop interface. Afterwards calls() and closeSessions() talk to the
 * backend's mock interface, not to the portal.
 */
#include <platform/testing/PrivatePortal.h>

#include <platform/testing/PeerLog.h>
#include <platform/testing/PeerGuard.h>

#include "PrivateSystemBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform::testing {

namespace {

// The description file, the wait for the backend and callBackend all use this name, and the
// template has to take the same one.
constexpr const char* portalBackendName = "org.freedesktop.impl.portal.desktop.mirelune";
constexpr const char* portalServiceName = "org.freedesktop.portal.Desktop";
constexpr const char* portalObjectPath = "/org/freedesktop/portal/desktop";
// Written as UseIn and passed as XDG_CURRENT_DESKTOP; the two must agree for the portal to pick
// this backend.
constexpr const char* portalDesktopName = "mirelune-test";

// Qt keeps connections by name, so after the first call this returns the same connection and the
// address no longer matters. The destructor drops it, so that a later portal connects anew.
QDBusConnection portalTestBus(const std::string& address) {
    return QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("mirelune-private-portal"));
}

bool portalServes(const std::string& address) {
    // Reading a property shows that the interface itself is served, which the bus name alone would
    // not. An error or no answer within 1000 ms counts as not ready yet.
    QDBusMessage get = QDBusMessage::createMethodCall(portalServiceName, portalObjectPath, "org.freedesktop.DBus.Properties", "Get");
    get.setArguments({QStringLiteral("org.freedesktop.portal.RemoteDesktop"), QStringLiteral("version")});
    return portalTestBus(address).call(get, QDBus::Block, 1000).type() == QDBusMessage::ReplyMessage;
}

// False means that the process ended or the time ran out. The deadline is checked between
// attempts, so a condition that blocks, such as portalServes, can overrun it by its own duration.
bool eventuallyServing(const std::function<bool()>& condition, const QProcess& process) {
    const auto deadline = std::chrono::steady_clock::now() + hangGuard;
    while (process.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        QThread::msleep(50);
    }
    return false;
}

// A file that cannot be opened gives an empty string, so the error message that quotes the log can
// still be built.
std::string portalFileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

PrivatePortal::PrivatePortal(unsigned startResponse) : backend_(std::make_unique<QProcess>()), portal_(std::make_unique<QProcess>()) {
    const auto portals = folder_.path() / "portals";
    std::filesystem::create_directories(portals);
    std::ofstream(portals / "mirelune.portal") << "[portal]\nDBusName=" << portalBackendName
                                               << "\nInterfaces=org.freedesktop.impl.portal.RemoteDesktop;\nUseIn=" << portalDesktopName << "\n";
    const auto backendTemplate = sourceRoot() / "Platform" / "testing" / "dbusmock" / "remote_desktop_portal.py";
    guardPeer(*backend_);
    logPeerOutput(*backend_, "portal-backend");
    // The template takes its parameters as JSON: a startResponse of 2 becomes {"start_response":
    // 2}.
    backend_->start("/usr/bin/python3", {"-m", "dbusmock", "--template", QString::fromStdString(backendTemplate.string()), "-p",
                                         QStringLiteral("{\"start_response\": %1}").arg(startResponse)});
    const auto owned = [&] {
        const QDBusConnectionInterface* names = portalTestBus(bus_.address()).interface();
        return names && names->isServiceRegistered(portalBackendName).value();
    };
    if (!eventuallyServing(owned, *backend_)) throw std::runtime_error("the portal backend did not take its name");

    // These variables go to the portal alone; the test process keeps its own desktop name. The
    // folder variable makes the portal read the description written above instead of the installed
    // ones.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DESKTOP_PORTAL_DIR", QString::fromStdString(portals.string()));
    environment.insert("XDG_CURRENT_DESKTOP", portalDesktopName);
    guardPeer(*portal_);
    portal_->setProcessEnvironment(environment);
    portal_->setProcessChannelMode(QProcess::MergedChannels);
    const auto portalLog = folder_.path() / "portal.log";
    // Kept in a file so that the exception below can quote what the portal printed.
    portal_->setStandardOutputFile(QString::fromStdString(portalLog.string()));
    portal_->start("/usr/libexec/xdg-desktop-portal", {"--verbose"});
    if (!eventuallyServing([&] { return portalServes(bus_.address()); }, *portal_))
        throw std::runtime_error("xdg-desktop-portal did not offer remote desktop sessions: " + portalFileText(portalLog));
}

PrivatePortal::~PrivatePortal() {
    // The portal goes first because it is the backend's client.
    stopProcess(*portal_);
    stopProcess(*backend_);
    QDBusConnection::disconnectFromBus(QStringLiteral("mirelune-private-portal"));
}

std::vector<std::string> PrivatePortal::calls() const {
    std::vector<std::string> lines;
    for (const QString& line : callBackend("GetLog").value(0).toStringList()) lines.push_back(line.toStdString());
    return lines;
}

void PrivatePortal::closeSessions() { callBackend("CloseSessions"); }

// An error reply becomes an exception that starts with the method, as in "GetLog: ...". A method
// that returns nothing gives an empty list.
QVariantList PrivatePortal::callBackend(const QString& method) const {
    const QDBusMessage reply =
        portalTestBus(bus_.address()).call(QDBusMessage::createMethodCall(portalBackendName, portalObjectPath, "org.freedesktop.DBus.Mock", method));
    if (reply.type() == QDBusMessage::ErrorMessage) throw std::runtime_error((method + ": " + reply.errorMessage()).toStdString());
    return reply.arguments();
}

}  // namespace platform::testing
