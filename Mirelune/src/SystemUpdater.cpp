#include <mirelune/Updater.h>

#include <mirelune/AlertPresenter.h>
#include <mirelune/ProgramInstallation.h>

#include <platform/Scheduler.h>
#include <platform/ui/Appearance.h>

#include <QCoreApplication>

namespace mirelune {

namespace {

class SystemUpdater final : public Updater {
public:
    explicit SystemUpdater(UpdaterDelegate& delegate) : delegate_(delegate) {}

    void start() override {}

    void checkForUpdateInformation() override {
        platform::postToMainThread([this, alive = std::weak_ptr(alive_)] {
            if (alive.lock()) delegate_.didNotFindUpdate();
        });
    }

    void checkForUpdates() override {
        const auto version = QCoreApplication::applicationVersion().toStdString();
        const auto installation = ProgramInstallation::of(QCoreApplication::applicationDirPath().toStdString());
        const char* text = installation.kind == ProgramInstallation::Kind::checkout ? "Update.BuiltFromCheckout" : "Update.ManagedBySystem";
        AlertPresenter::shared().showInformation(QCoreApplication::applicationName().toStdString(),
                                                 platform::ui::localized(text, {version, installation.directory.string()}));
        delegate_.didNotFindUpdate();
    }

private:
    UpdaterDelegate& delegate_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<Updater> makeSystemUpdater(UpdaterDelegate& delegate) { return std::make_unique<SystemUpdater>(delegate); }

}  // namespace mirelune
