#include <platform/testing/PrivatePromptingSecretService.h>

#include "PrivateSystemBus.h"

#include <platform/testing/Testing.h>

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

PrivatePromptingSecretService::~PrivatePromptingSecretService() {
    secret_service_disconnect();
    mock_.reset();
}

unsigned PrivatePromptingSecretService::pendingPrompts() const {
    return mock_->callMock(secretsPath, "PendingPrompts").arguments().value(0).toUInt();
}

void PrivatePromptingSecretService::answerPrompts(bool dismissed) const { mock_->callMock(secretsPath, "AnswerPrompts", {dismissed}); }

}  // namespace platform::testing
