#include <prefalda/AnalyticsConsentView.h>

#include "PermissionColors.h"
#include "PrefaldaStrings.h"

#include <mirelunestorage/AppPrivacySettings.h>

#include <platform/ui/Icons.h>
#include <platform/ui/TextMeasurer.h>

#include <base/NotificationCenter.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace prefalda {

namespace {

using platform::ui::FontSpec;

class ConsentSymbol final : public QWidget {
public:
    ConsentSymbol() { setFixedSize(34, 34); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        platform::ui::Icons::draw(painter, "info.circle.text.page", rect(), permissioncolors::accentText(permissioncolors::schemeOf(palette())),
                                  platform::ui::semiboldWeight);
    }
};

}  // namespace

AnalyticsConsentView::AnalyticsConsentView(std::function<void()> onComplete, platform::UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), onComplete_(std::move(onComplete)), defaults_(defaults) {
    setFixedWidth(cardWidth + 2 * padding);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(20);

    auto* title = new QHBoxLayout;
    title->setSpacing(12);
    title->addWidget(new ConsentSymbol);
    auto* heading = new QLabel(QString::fromStdString(localized("AnalyticsConsent.Title")));
    heading->setFont(platform::ui::qFont(FontSpec::system(18, platform::ui::semiboldWeight)));
    heading->setWordWrap(true);
    title->addWidget(heading, 1);
    column->addLayout(title);

    auto* body = new QLabel(QString::fromStdString(localized("AnalyticsConsent.Body")));
    body->setFont(platform::ui::qFont(FontSpec::system(13)));
    body->setWordWrap(true);
    column->addWidget(body);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    dontAllow_ = new QPushButton(QString::fromStdString(localized("AnalyticsConsent.DontAllow")));
    allow_ = new QPushButton(QString::fromStdString(localized("AnalyticsConsent.Allow")));
    for (QPushButton* button : {dontAllow_, allow_}) {
        button->setFont(platform::ui::qFont(FontSpec::system(13)));
        button->setMinimumHeight(32);
        button->setMinimumWidth(120);
        button->setFocusPolicy(Qt::NoFocus);
    }
    allow_->setDefault(true);
    allow_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; padding: 4px 16px; }")
                              .arg(permissioncolors::accent().name()));
    buttons->addStretch();
    buttons->addWidget(dontAllow_);
    buttons->addWidget(allow_);
    buttons->addStretch();
    column->addLayout(buttons);
    connect(dontAllow_, &QPushButton::clicked, this, [this] { answer(false); });
    connect(allow_, &QPushButton::clicked, this, [this] { answer(true); });
}

void AnalyticsConsentView::answer(bool allowed) {
    mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(allowed, defaults_);
    base::NotificationCenter::defaultCenter().post(mirelunestorage::mirelunePrivacySettingsChanged);
    if (onComplete_) onComplete_();
}

void AnalyticsConsentView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: answer(false); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: answer(true); return;
    default: QWidget::keyPressEvent(event);
    }
}

}  // namespace prefalda
