/*
 * Builds a small floating window that tells the user what to do in a privacy pane and places it
 * just below an anchor rectangle. Each guide() call makes a new window and drops the previous one,
 * so at most one exists at a time.
 */
#include <prefalda/PermissionGuidancePanel.h>

#include "PrefaldaStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <filesystem>

namespace prefalda {

namespace {

constexpr int panelWidth = 320;
constexpr int anchorGap = 8;

std::string guidanceText(PrivacyPane pane, const std::vector<std::string>& applications) {
    // Only the first application is named, by the last part of its path: "/usr/bin/tool" gives
    // "tool". An empty list gives an empty name.
    const std::string name = applications.empty() ? std::string() : std::filesystem::path(applications.front()).filename().string();
    return base::formatLocalized(localized(pane == PrivacyPane::accessibility ? "Guidance.AccessibilityText" : "Guidance.MicrophoneText"),
                                 {name});
}

}  // namespace

PermissionGuidancePanel::PermissionGuidancePanel(Configuration configuration) : configuration_(std::move(configuration)) {}

PermissionGuidancePanel::~PermissionGuidancePanel() = default;

QWidget* PermissionGuidancePanel::panel() const { return panel_.get(); }

void PermissionGuidancePanel::guide(PrivacyPane pane, const std::vector<std::string>& suggestedApplications, const QRectF& anchor) {
    // The window has no parent, so panel_ is its only owner. The flags and the attribute below
    // keep keyboard focus where the user was typing.
    panel_ = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint);
    panel_->setAttribute(Qt::WA_ShowWithoutActivating);
    panel_->setFixedWidth(panelWidth);
    auto* layout = new QVBoxLayout(panel_.get());
    auto* text = new QLabel(QString::fromStdString(guidanceText(pane, suggestedApplications)));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(QString::fromStdString(localized("Guidance.CloseButton")));
    // Closing only hides the window, so panel() keeps returning it until the next guide().
    QObject::connect(close, &QPushButton::clicked, panel_.get(), &QWidget::hide);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    panel_->adjustSize();
    // Fractions are cut off: an anchor bottom of 100.7 puts the panel at 108.
    panel_->move(QPoint(int(anchor.left()), int(anchor.bottom()) + anchorGap));
    panel_->show();
}

}  // namespace prefalda
