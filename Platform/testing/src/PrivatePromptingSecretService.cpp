#include <platform/testing/PrivatePromptingSecretService.h>

#include "PrivateSystemBus.h"

#include <platform/testing/PeerGuard.h>
#include <platform/testing/Testing.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QProcess>

#include <libsecret/secret.h>

#include <cstdlib>
#include <stdexcept>

namespace platform::testing {

namespace {

constexpr const char* secretsName = "org.freedesktop.secrets";
constexpr const char* secretsConnectionName = "mirelune-private-prompting-secrets";

QDBusConnection secretsTestBus(const std::string& address) {
    return QDBusConnection::connectToBus(QString::fromStdString(address), QString::fromLatin1(secretsConnectionName));
}

QDBusMessage callSecretsMock(const std::string& address, const char* method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(secretsName, QStringLiteral("/org/freedesktop/secrets"),
                                                       QStringLiteral("org.freedesktop.DBus.Mock"), QString::fromLatin1(method));
    call.setArguments(arguments);
    const QDBusMessage reply = secretsTestBus(address).call(call);
    if (reply.type() == QDBusMessage::ErrorMessage) throw std::runtime_error(reply.errorMessage().toStdString());
    return reply;
}

}  // namespace

PrivatePromptingSecretService::PrivatePromptingSecretService() : service_(std::make_unique<QProcess>()) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address) throw std::runtime_error("no session bus for the Secret Service");
    address_ = address;
    const auto serviceTemplate = sourceRoot() / "Platform" / "testing" / "dbusmock" / "prompting_secret_service.py";
    guardPeer(*service_);
    service_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service_->setStandardOutputFile(QProcess::nullDevice());
    service_->start("/usr/bin/python3", {"-m", "dbusmock", "--template", QString::fromStdString(serviceTemplate.string())});
    const bool owned = eventuallyOnTheBus([&] {
        const QDBusConnectionInterface* names = secretsTestBus(address_).interface();
        return names && names->isServiceRegistered(QString::fromLatin1(secretsName)).value();
    });
    if (!owned) throw std::runtime_error("the Secret Service did not take its name");
}

PrivatePromptingSecretService::~PrivatePromptingSecretService() {
    secret_service_disconnect();
    stopProcess(*service_);
    QDBusConnection::disconnectFromBus(QString::fromLatin1(secretsConnectionName));
}

unsigned PrivatePromptingSecretService::pendingPrompts() const {
    return callSecretsMock(address_, "PendingPrompts", {}).arguments().value(0).toUInt();
}

void PrivatePromptingSecretService::answerPrompts(bool dismissed) const { callSecretsMock(address_, "AnswerPrompts", {dismissed}); }

void PrivatePromptingSecretService::addLockedItem(const std::string& service, const std::string& account, const std::string& secret) const {
    qDBusRegisterMetaType<QMap<QString, QString>>();
    // The attributes the keychain gives its items (SecretServiceKeychain).
    QMap<QString, QString> attributes{{"service", QString::fromStdString(service)}, {"account", QString::fromStdString(account)}};
    callSecretsMock(address_, "AddLockedItem", {QVariant::fromValue(attributes), QByteArray::fromStdString(secret)});
}

}  // namespace platform::testing
