/*
 * Runs a python-dbusmock template as the Secret Service on the session bus, so that a test can add
 * locked items, count the prompts that wait and answer them. Each method is one call to the mock
 * through SessionBusMock, which turns an error reply into an exception.
 */
#include <platform/testing/PrivatePromptingSecretService.h>

#include "PrivateSystemBus.h"

#include <platform/testing/Testing.h>

#include <QDBusMetaType>

#include <libsecret/secret.h>

namespace platform::testing {

namespace {

const QString secretsPath = QStringLiteral("/org/freedesktop/secrets");

}  // namespace

PrivatePromptingSecretService::PrivatePromptingSecretService() {
    const auto serviceTemplate = sourceRoot() / "Platform" / "testing" / "dbusmock" / "prompting_secret_service.py";
    mock_ = std::make_unique<SessionBusMock>(QString::fromStdString(serviceTemplate.string()), "org.freedesktop.secrets",
                                             "mirelune-private-prompting-secrets", "the Secret Service", true);
}

// libsecret keeps one service proxy for the whole process. It is dropped while the mock still
// runs, so that a later test does not get a proxy to a service that has gone.
PrivatePromptingSecretService::~PrivatePromptingSecretService() {
    secret_service_disconnect();
    mock_.reset();
}

unsigned PrivatePromptingSecretService::pendingPrompts() const {
    return mock_->callMock(secretsPath, "PendingPrompts").arguments().value(0).toUInt();
}

void PrivatePromptingSecretService::answerPrompts(bool dismissed) const { mock_->callMock(secretsPath, "AnswerPrompts", {dismissed}); }

void PrivatePromptingSecretService::addLockedItem(const std::string& service, const std::string& account, const std::string& secret) const {
    // Qt D-Bus can send this map type only once it is registered; registering it again does no
    // harm.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    // The attributes the keychain gives its items (SecretServiceKeychain).
    QMap<QString, QString> attributes{{"service", QString::fromStdString(service)}, {"account", QString::fromStdString(account)}};
    mock_->callMock(secretsPath, "AddLockedItem", {QVariant::fromValue(attributes), QByteArray::fromStdString(secret)});
}

}  // namespace platform::testing
