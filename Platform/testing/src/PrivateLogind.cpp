/*
 * Puts a dbusmock process in logind's place on the private system bus and reads back the calls
 * made to it. The constructor returns with the service name taken and one session added; the
 * destructor ends the mock and waits for the name to go.
 */
#include <platform/testing/PrivateLogind.h>

#include <platform/testing/PeerLog.h>
#include <platform/testing/PeerGuard.h>
#include <platform/testing/Testing.h>

#include "PrivateSystemBus.h"

#include <QProcess>

#include <stdexcept>

namespace platform::testing {
namespace {

constexpr const char* logindService = "org.freedesktop.login1";
// The last part has to match the "auto" session id given to AddSession.
constexpr const char* sessionPath = "/org/freedesktop/login1/session/auto";

}  // namespace

PrivateLogind::PrivateLogind(double lockAnswerDelaySeconds) : logind_(std::make_unique<QProcess>()) {
    ensurePrivateSystemBus();
    // With an older owner still there, the wait below would succeed at once against the wrong
    // process.
    if (isOnTheSystemBus(logindService)) throw std::runtime_error("another mock still holds org.freedesktop.login1");
    guardPeer(*logind_);
    logPeerOutput(*logind_, "logind-mock");
    logind_->start("/usr/bin/python3", {"-m", "dbusmock", "--system", "--template", "logind"});
    if (!logind_->waitForStarted(platform::testing::hangGuardMilliseconds))
        throw std::runtime_error("dbusmock cannot start: " + logind_->errorString().toStdString());
    // The wait also ends when the mock exits, so a crash is reported without using up the timeout;
    // the second check tells the two endings apart.
    if (!eventuallyOnTheBus([&] { return isOnTheSystemBus(logindService) || logind_->state() == QProcess::NotRunning; }) ||
        !isOnTheSystemBus(logindService))
        throw std::runtime_error("dbusmock did not take org.freedesktop.login1");
    callOnSystemBus(logindService, "/org/freedesktop/login1", "org.freedesktop.DBus.Mock", "AddSession",
                    {"auto", "seat0", uint(1000), "user", true});
    // A delay of 1.5 makes the mock run time.sleep(1.5) before it answers Lock. Zero leaves the
    // session as the template made it.
    if (lockAnswerDelaySeconds > 0)
        callOnSystemBus(logindService, sessionPath, "org.freedesktop.DBus.Mock", "AddMethod",
                        {"org.freedesktop.login1.Session", "Lock", "", "", QString("import time\ntime.sleep(%1)").arg(lockAnswerDelaySeconds)});
}

PrivateLogind::~PrivateLogind() {
    if (logind_->state() == QProcess::NotRunning) return;
    stopProcess(*logind_);
    // Until the bus drops the name, a new PrivateLogind would throw at its first check.
    eventuallyOnTheBus([] { return !isOnTheSystemBus(logindService); });
}

std::vector<std::string> PrivateLogind::managerCalls() const { return mockCalls(logindService, "/org/freedesktop/login1"); }

std::vector<std::string> PrivateLogind::sessionCalls() const { return mockCalls(logindService, sessionPath); }

}  // namespace platform::testing
