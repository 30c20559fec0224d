/*
 * Gives the test process a private system bus and holds what the other D-Bus test services share.
 * The bus address is fixed before main, and the first ensurePrivateSystemBus() starts a daemon
 * there that lives until the process ends. SessionBusMock runs a python-dbusmock template on the
 * session bus and calls it, while callOnSystemBus() and mockCalls() do the calling on the system
 * bus. placeNamespacedPkexec() stands apart: its script prepares a mount namespace in which a bus
 * of its own can take the usual system socket path.
 */
#include "PrivateSystemBus.h"

#include <platform/testing/PeerLog.h>
#include <platform/testing/PeerGuard.h>

#include <platform/testing/Testing.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QThread>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>


namespace platform::testing {
namespace {

// libdbus reads the system bus's address once, together with the session bus's, when the
// process first reaches either: after a test that used the session bus, a private system bus
// started later would never be the one Qt talks to. So its address is set before main, and the
// daemon listens there once a test asks for it.
const std::filesystem::path& systemBusSocket() {
    // A local static, so it is ready when the initializer below asks for it before main. The
    // process id keeps test processes apart: 4242 gives mirelune-system-bus-4242/system_bus_socket
    // in the temporary folder.
    static const std::filesystem::path socket =
        std::filesystem::temp_directory_path() / ("mirelune-system-bus-" + std::to_string(::getpid())) / "system_bus_socket";
    return socket;
}
// Only the side effect of the initializer matters. The final 1 replaces an address inherited from
// the environment.
[[maybe_unused]] const bool systemBusAddressIsSet = [] {
    return ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + systemBusSocket().string()).c_str(), 1) == 0;
}();

// Owns the daemon and its socket folder. Construction succeeds only when Qt's own system bus
// connection leads to this daemon, since a mock on any other bus would not be seen by the code
// under test.
class SystemBus {
public:
    SystemBus() {
        ensureApplication();
        const auto configuration = directory_ / "bus.conf";
        // dbus-daemon does not create the folder of its socket, so it has to exist first.
        std::filesystem::create_directories(systemBusSocket().parent_path());
        std::ofstream(configuration) << systemBusConfiguration(systemBusSocket());
        guardPeer(daemon_);
        // With --nofork the child is the daemon itself, so its process id can be compared in
        // isQtsSystemBus().
        daemon_.start("dbus-daemon", {"--nofork", "--print-address", "--config-file=" + QString::fromStdString(configuration.string())});
        if (!daemon_.waitForStarted(platform::testing::hangGuardMilliseconds))
            throw std::runtime_error("dbus-daemon cannot start: " + daemon_.errorString().toStdString());
        // Output may arrive in pieces, so this waits for a whole line. The daemon prints its
        // address once it listens, so clients can connect from here on.
        while (!daemon_.canReadLine())
            if (!daemon_.waitForReadyRead(platform::testing::hangGuardMilliseconds))
                throw std::runtime_error("dbus-daemon printed no address: " + daemon_.readAllStandardError().toStdString());
        // The printed address names the same socket and adds the bus's guid; it replaces the
        // earlier value for children started from now on.
        const QString address = QString::fromUtf8(daemon_.readLine().trimmed());
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8().constData(), 1);
        ::setenv("BLUETOOTH_FORCE_DBUS_LE_VERSION", "5.66", 1);
        if (!isQtsSystemBus())
            throw std::runtime_error("this process reached a system bus before the first D-Bus mock, and Qt keeps that one");
        // Qt holds back incoming signals on a bus first reached from the main thread until that
        // thread's event loop has run once; tests wait without one, so it runs here.
        processEvents();
    }
    ~SystemBus() {
        // The daemon stops before its socket folder goes. The error_code overload keeps a failed
        // removal from throwing out of the destructor.
        stopProcess(daemon_);
        std::error_code ignored;
        std::filesystem::remove_all(systemBusSocket().parent_path(), ignored);
    }

private:
    // The bus Qt talks to is this one when the bus itself has this daemon's process id.
    bool isQtsSystemBus() const {
        // Asking the bus for the process behind its own name, org.freedesktop.DBus, yields the
        // daemon's process id.
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected()) return false;
        const QDBusReply<uint> daemon = bus.interface()->servicePid("org.freedesktop.DBus");
        return daemon.isValid() && daemon.value() == static_cast<uint>(daemon_.processId());
    }

    // Declared before the daemon and so destroyed after it: the configuration outlives the process
    // that was started with it.
    TemporaryDirectory directory_;
    QProcess daemon_;
};


// Byte arrays in hexadecimal, option maps as {key=value,...}, the rest as Qt prints it.
std::string describeArgument(const QVariant& value) {
    // The bytes 01 ff read "01ff".
    if (value.metaType() == QMetaType::fromType<QByteArray>()) return value.toByteArray().toHex().toStdString();
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QVariantMap options = qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
        std::string text = "{";
        // QVariantMap sorts by key, so the text does not depend on the order in which the options
        // were sent: b=true and a=1 give {a=1,b=true}. A size above 1 means that something already
        // follows the brace, so a comma is due.
        for (auto option = options.begin(); option != options.end(); ++option)
            text += (text.size() > 1 ? "," : "") + option.key().toStdString() + "=" + describeArgument(option.value());
        return text + "}";
    }
    return value.toString().toStdString();
}

}  // namespace

// The first call starts the bus and later ones do nothing. If the constructor throws, the static
// stays uninitialised and the next call tries again.
void ensurePrivateSystemBus() { static SystemBus bus; }

// Every user may own any name and call any service, so mocks can take system names without policy
// files of their own.
std::string systemBusConfiguration(const std::filesystem::path& socket) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>system</type><listen>unix:path=" + socket.string() + "</listen>"
           "<auth>EXTERNAL</auth>"
           "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/><allow send_type=\"method_call\"/><allow send_type=\"signal\"/>"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow receive_sender=\"*\"/></policy>"
           "</busconfig>\n";
}


// The script wraps `body` in single quotes, so the body must not contain one. Inside it, "$0" is
// the folder of the script, "$1" is `argument` and the caller's words follow, so a body has to
// shift once before it uses "$@". The tmpfs covers /run/dbus in the new namespace only, and
// unsetting the address variable sends clients back to the default socket there.
void placeNamespacedPkexec(const std::filesystem::path& folder, const std::string& argument, const std::string& body,
                           std::optional<ScopedEnvironment>& path) {
    std::ofstream(folder / "bus.conf") << systemBusConfiguration("/run/dbus/system_bus_socket");
    const auto pkexec = folder / "pkexec";
    std::ofstream(pkexec) << "#!/bin/sh\n"
                             "exec unshare --mount --propagation private /bin/sh -c '\n"
                             "  unset DBUS_SYSTEM_BUS_ADDRESS\n"
                             "  mount -t tmpfs tmpfs /run/dbus || exit 125\n"
                          << body << "' \"$(dirname \"$0\")\" \"" << argument << "\" \"$@\"\n";
    // The shell finds a command on PATH only if it may be executed.
    std::filesystem::permissions(pkexec, std::filesystem::perms::owner_all);
    const char* search = std::getenv("PATH");
    // The folder comes first so that this pkexec hides the installed one. A body that wants the
    // real program has to name it by its full path, or it would find this script again.
    path.emplace("PATH", folder.string() + ":" + (search ? search : "/usr/bin:/bin"));
}

SessionBusMock::SessionBusMock(const QString& dbusmockTemplate, const char* service, const char* connectionName, const std::string& what,
                               bool quiet)
    : service_(QString::fromLatin1(service)), connectionName_(QString::fromLatin1(connectionName)), process_(std::make_unique<QProcess>()) {
    // The address is kept, so later connections go to this bus even if the variable changes.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address) throw std::runtime_error("no session bus for " + what);
    address_ = address;
    guardPeer(*process_);
    // A quiet mock drops its standard output and has only its errors logged.
    if (quiet) {
        logPeerErrors(*process_, "session-mock");
        process_->setStandardOutputFile(QProcess::nullDevice());
    } else {
        logPeerOutput(*process_, "session-mock");
    }
    process_->start("/usr/bin/python3", {"-m", "dbusmock", "--template", dbusmockTemplate});
    // interface() can be null while there is no connection; that counts as not owned yet and is
    // tried again.
    const bool owned = eventuallyOnTheBus([&] {
        const QDBusConnectionInterface* names = connection().interface();
        return names && names->isServiceRegistered(service_).value();
    });
    if (!owned) throw std::runtime_error(what + " did not take its name");
}

SessionBusMock::~SessionBusMock() {
    stopProcess(*process_);
    // Without this, Qt would hand the old connection to the next mock that uses the same
    // connection name.
    QDBusConnection::disconnectFromBus(connectionName_);
}

QDBusConnection SessionBusMock::connection() const { return QDBusConnection::connectToBus(QString::fromStdString(address_), connectionName_); }

// Goes to the mock's control interface, not to the interface it imitates. An error reply is
// thrown, so callers can read the arguments without checking the type.
QDBusMessage SessionBusMock::callMock(const QString& path, const QString& method, const QVariantList& arguments) const {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
    call.setArguments(arguments);
    const QDBusMessage reply = connection().call(call);
    if (reply.type() == QDBusMessage::ErrorMessage) throw std::runtime_error(reply.errorMessage().toStdString());
    return reply;
}

bool isOnTheSystemBus(const QString& service) {
    QDBusConnectionInterface* bus = QDBusConnection::systemBus().interface();
    return bus && bus->isServiceRegistered(service);
}

// Tries every 50 ms until hangGuard has passed and returns false instead of throwing, so that the
// caller can word the failure.
bool eventuallyOnTheBus(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + hangGuard;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        QThread::msleep(50);
    }
    return false;
}

QVariantList callOnSystemBus(const QString& service, const QString& path, const QString& interface, const QString& method,
                             const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // A mock that delays an answer on purpose answers nothing else meanwhile.
    QDBusMessage reply = QDBusConnection::systemBus().call(message, QDBus::Block, hangGuardMilliseconds);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error((method + ": " + reply.errorName() + " " + reply.errorMessage()).toStdString());
    // Empty for a method without results; value(0) on it then gives an invalid QVariant, not an
    // error.
    return reply.arguments();
}

// One line for each recorded call, oldest first as the mock logs them: the name, then each
// argument after a blank, such as "Write 01ff {offset=0}".
std::vector<std::string> mockCalls(const QString& service, const QString& path) {
    // GetCalls answers a(tsav): time, method name, arguments.
    const QDBusArgument log = callOnSystemBus(service, path, "org.freedesktop.DBus.Mock", "GetCalls").value(0).value<QDBusArgument>();
    std::vector<std::string> calls;
    log.beginArray();
    while (!log.atEnd()) {
        qulonglong time = 0;
        QString name;
        QVariantList arguments;
        log.beginStructure();
        // The reads must follow the order of the signature, because a QDBusArgument is consumed
        // from front to back.
        log >> time >> name >> arguments;
        log.endStructure();
        std::string text = name.toStdString();
        for (const QVariant& argument : arguments) text += " " + describeArgument(argument);
        calls.push_back(std::move(text));
    }
    log.endArray();
    return calls;
}

}  // namespace platform::testing
