#include <prefalda/AboutSettingsPage.h>

#include <mirelunestorage/AppPrivacySettings.h>

#include <platform/ui/AboutView.h>

#include <base/NotificationCenter.h>

#include <QVBoxLayout>

namespace prefalda {

namespace {

std::string homeHost() { return mirelunestorage::AppPrivacySettings::privacyPolicyURL().host(); }

}  // namespace

std::string AboutSettingsPage::copyrightText() { return "© 2026 " + homeHost(); }

std::string AboutSettingsPage::appsShowcaseURL() { return "https://" + homeHost() + "/apps.json"; }

AboutSettingsPage::AboutSettingsPage(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 24, 18, 24);
    about_ = platform::ui::AboutView::fromMainBundle(
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "",
        mirelunestorage::AppPrivacySettings::privacyPolicyURL().absoluteString(), copyrightText(),
        [] { base::NotificationCenter::defaultCenter().post(showAcknowledgementsNotification); }, {}, appsShowcaseURL(), std::nullopt,
        false);
    column->addWidget(about_, 0, Qt::AlignTop);
    column->addStretch();
    setWidget(content);
}

}  // namespace prefalda
