#include <mirelune/MireluneApp.h>

#include <mirelune/AppDelegate.h>
#include <mirelune/ProductAnalyticsReporter.h>

#include <platform/ui/Appearance.h>

#include <QShortcut>
#include <QWidget>

namespace mirelune {

MireluneApp::MireluneApp(AppDelegate& delegate) : appDelegate(delegate), commandHost_(std::make_unique<QWidget>()) {
    AnalyticsBootstrap::configured();
    settingsCommand_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), commandHost_.get());
    settingsCommand_->setContext(Qt::ApplicationShortcut);
    settingsCommand_->setObjectName(QString::fromStdString(platform::ui::localized("App.SettingsMenuTitle")));
    QObject::connect(settingsCommand_, &QShortcut::activated, commandHost_.get(),
                     [&delegate] { delegate.showMainWindow(keelbase::SettingsDeepLink::general); });
}

MireluneApp::~MireluneApp() = default;

}  // namespace mirelune
