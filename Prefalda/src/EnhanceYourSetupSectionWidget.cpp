#include <prefalda/EnhanceYourSetupSectionWidget.h>

#include "PermissionColors.h"
#include "PageControls.h"
#include "PrefaldaStrings.h"
#include "Spinner.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace prefalda {

namespace {

using platform::ui::FontSpec;

QLabel* rowText(const std::string& text, const FontSpec& font, bool secondary) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setFont(platform::ui::qFont(font));
    label->setWordWrap(true);
    if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QColor iconColor(const InstallationRow& row, platform::ui::ColorScheme scheme) {
    return row.isInstalled ? permissioncolors::green(scheme) : row.accentColor;
}

// The symbol on its tinted tile, and the badge.
class RowIcon final : public QWidget {
public:
    explicit RowIcon(const InstallationRow& row) : row_(row) { setFixedSize(34, 34); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = iconColor(row_, permissioncolors::schemeOf(palette()));
        painter.fillPath(platform::ui::Paint::roundedRect(rect(), 9), permissioncolors::withOpacity(color, 0.1));
        platform::ui::Icons::draw(painter, row_.symbol, QRectF(rect()).adjusted(6, 6, -6, -6), color);
    }

private:
    const InstallationRow& row_;
};

class RowBadge final : public QWidget {
public:
    explicit RowBadge(const InstallationRow& row) : row_(row), text_(QString::fromStdString(row.statusBadgeText())) {
        setFont(platform::ui::qFont(FontSpec::system(9, platform::ui::semiboldWeight)));
        setFixedSize(fontMetrics().horizontalAdvance(text_) + 14, fontMetrics().height() + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(row_.isInstalled ? permissioncolors::grantedFill() : QColor(108, 108, 112));
        painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    const InstallationRow& row_;
    QString text_;
};

QAbstractButton* linkButton(const std::string& title) { return new LinkButton(QString::fromStdString(title), 10); }

}  // namespace

InstallationRowWidget::InstallationRowWidget(InstallationRow row, QWidget* parent) : QWidget(parent), row_(std::move(row)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    card_ = new QWidget;
    auto* card = new QHBoxLayout(card_);
    card->setContentsMargins(10, 10, 10, 10);
    card->setSpacing(12);
    card->addWidget(new RowIcon(row_));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = rowText(row_.title(), FontSpec::system(12, platform::ui::semiboldWeight), false);
    texts->addWidget(title_);
    texts->addWidget(rowText(row_.body(), FontSpec::system(11), true));
    card->addLayout(texts, 1);
    card->addSpacing(8);
    card->addWidget(new RowBadge(row_));
    column->addWidget(card_);

    auto* actions = new QHBoxLayout;
    if (!row_.isInstalled) {
        auto* howTo = rowText(row_.howToBody, FontSpec::system(10), true);
        howTo->setContentsMargins(4, 0, 0, 0);
        column->addWidget(howTo);
        actions->setSpacing(10);
        install_ = new QPushButton;
        auto* label = new QHBoxLayout(install_);
        label->setContentsMargins(10, 0, 10, 0);
        label->setSpacing(6);
        if (row_.isInstalling) label->addWidget(new Spinner(12));
        auto* title = new QLabel(QString::fromStdString(row_.installButtonTitle()));
        title->setObjectName("title");
        label->addWidget(title);
        install_->setMinimumSize(label->sizeHint().width() + 8, 28);
        install_->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: 6px; } QPushButton:disabled { background: %2; }")
                                    .arg(permissioncolors::accent().name(), QColor(108, 108, 112).name()));
        title->setStyleSheet(QStringLiteral("color: white;"));
        install_->setEnabled(row_.isInstallButtonEnabled());
        actions->addWidget(install_);
        connect(install_, &QPushButton::clicked, this, [this] {
            if (row_.onInstall) row_.onInstall();
        });
    } else {
        auto* detail = rowText(row_.installedDetail, FontSpec::system(10), true);
        detail->setContentsMargins(4, 0, 0, 0);
        column->addWidget(detail);
        actions->setContentsMargins(4, 2, 0, 0);
        actions->setSpacing(12);
        reinstall_ = linkButton(row_.reinstallButtonTitle);
        actions->addWidget(reinstall_);
        connect(reinstall_, &QAbstractButton::clicked, this, [this] {
            if (row_.onInstall) row_.onInstall();
        });
    }
    actions->addStretch();
    column->addLayout(actions);
}

void InstallationRowWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(card_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    const auto scheme = permissioncolors::schemeOf(palette());
    const QPainterPath shape = platform::ui::Paint::roundedRect(card, 10);
    painter.fillPath(shape, permissioncolors::withOpacity(palette().color(QPalette::WindowText), 0.03));
    const QColor outline = row_.isInstalled ? permissioncolors::withOpacity(permissioncolors::green(scheme), 0.3)
                                            : permissioncolors::withOpacity(row_.accentColor, 0.2);
    painter.strokePath(shape, QPen(outline, 1));
}

EnhanceYourSetupSectionWidget::EnhanceYourSetupSectionWidget(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QVBoxLayout;
    header->setContentsMargins(4, 0, 0, 0);
    header->setSpacing(4);
    header->addWidget(rowText(localized("Onboarding.EnhancementsSectionTitle"), FontSpec::system(13, platform::ui::boldWeight), true));
    header->addWidget(rowText(localized("Onboarding.EnhancementsSectionBody"), FontSpec::system(11), true));
    column->addLayout(header);
    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setSpacing(10);
    column->addLayout(rowsLayout_);
}

void EnhanceYourSetupSectionWidget::setSection(const EnhanceYourSetupSection& section) {
    for (InstallationRowWidget* row : rows_) delete row;
    rows_.clear();
    for (InstallationRow& row : section.rows()) {
        rows_.push_back(new InstallationRowWidget(std::move(row)));
        rowsLayout_->addWidget(rows_.back());
    }
}

}  // namespace prefalda
