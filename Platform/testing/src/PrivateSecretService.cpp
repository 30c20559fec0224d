/*
 * Runs gnome-keyring-daemon as the Secret Service on a session bus, either one of its own or the
 * one already in the environment. The constructor hands over the login password and returns only
 * when the daemon owns org.freedesktop.secrets. secretTool() is a separate helper that runs the
 * secret-tool client with the given input.
 */
#include <platform/testing/PrivateSecretService.h>
#include <platform/testing/Testing.h>
#include <platform/testing/PeerGuard.h>

#include <QProcess>
#include <QThread>

#include <libsecret/secret.h>

#include <chrono>
#include <stdexcept>

namespace platform::testing {
namespace {

// Asks through dbus-send, so the test process opens no session bus connection of its own just to
// wait. If dbus-send exits with an error, its output lacks "boolean true" and the name counts as
// not owned.
bool secretsNameIsOwned() {
    QProcess query;
    query.start("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"});
    if (!query.waitForFinished(platform::testing::hangGuardMilliseconds)) throw std::runtime_error("dbus-send did not answer");
    if (query.exitStatus() != QProcess::NormalExit) throw std::runtime_error("dbus-send failed");
    return query.readAllStandardOutput().contains("boolean true");
}

}  // namespace

PrivateSecretService::PrivateSecretService(Bus bus) : keyring_(std::make_unique<QProcess>()) {
    // Must come before the environment is copied below, or the daemon would not see the address of
    // the new bus.
    if (bus == Bus::own) bus_.emplace();
    // The daemon reads the login password on standard input and unlocks (or creates) the login
    // keyring with it, which then serves as the default collection.
    keyring_->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    guardPeer(*keyring_);
    keyring_->start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
    if (!keyring_->waitForStarted(platform::testing::hangGuardMilliseconds))
        throw std::runtime_error("gnome-keyring-daemon cannot start: " + keyring_->errorString().toStdString());
    keyring_->write("mirelune-test-login");
    keyring_->waitForBytesWritten(platform::testing::hangGuardMilliseconds);  // no event loop runs here to flush it
    // The end of input ends the password. No newline is written, so none can become part of it.
    keyring_->closeWriteChannel();
    const auto deadline = std::chrono::steady_clock::now() + hangGuard;
    // A daemon that has started may not have unlocked its keyring yet; owning the name is the sign
    // that clients can reach it.
    while (!secretsNameIsOwned()) {
        if (std::chrono::steady_clock::now() > deadline || keyring_->state() == QProcess::NotRunning)
            throw std::runtime_error("gnome-keyring-daemon did not take the Secret Service name (exit " +
                                     std::to_string(keyring_->exitCode()) + "): " + keyring_->readAllStandardError().toStdString() +
                                     keyring_->readAllStandardOutput().toStdString());
        QThread::msleep(50);
    }
}

PrivateSecretService::~PrivateSecretService() {
    // Drops libsecret's process-wide proxy before its daemon stops, so that a later test looks the
    // service up again.
    secret_service_disconnect();
    stopProcess(*keyring_);
}

// The words go to the program without a shell, so blanks and quotes in them need no escaping. The
// result holds standard output only.
CommandResult secretTool(const std::vector<std::string>& arguments, const std::string& input) {
    QStringList words;
    for (const auto& argument : arguments) words << QString::fromStdString(argument);
    QProcess tool;
    tool.start("secret-tool", words);
    if (!tool.waitForStarted(hangGuardMilliseconds)) throw std::runtime_error("secret-tool cannot start");
    tool.write(QByteArray::fromStdString(input));
    tool.waitForBytesWritten(hangGuardMilliseconds);
    // `secret-tool store` reads the secret up to the end of input, so it would wait for more while
    // this stays open.
    tool.closeWriteChannel();
    tool.waitForFinished(hangGuardMilliseconds);
    return {tool.exitCode(), tool.readAllStandardOutput().toStdString()};
}

}  // namespace platform::testing
