/*
 * Shows a capsule-shaped switch between local and cloud models, with an optional count badge on
 * each button. segments() describes both halves from the selected tab and the two counts; the
 * constructor turns each description into a button, and a click writes the tab and reads
 * segments() again to refresh the selection. Buttons are matched to segments by position, so the
 * two lists must keep the same order.
 */
#include <sonatrasettings/speechmodels/TranscriptionModelsTabSwitcher.h>

#include "../SonatraSettingsStrings.h"

#include <sonatrasettings/speechmodels/TranscriptionModelsButtonStyles.h>

#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>

#include <QHBoxLayout>
#include <QPainter>

namespace sonatrasettings {

std::vector<TranscriptionModelsTabSwitcherModel::Segment> TranscriptionModelsTabSwitcherModel::segments() const {
    const auto tab = selectedTab.get();
    // A count of 0 gives no badge at all, while a count of 3 gives one.
    auto badge = [](int count) { return count > 0 ? std::optional(base::formatLocalized("%lld", {std::to_string(count)})) : std::nullopt; };
    return {{TranscriptionModelsTab::local, localized("ModelDownloader.LocalModelsTab"), "internaldrive", badge(installedLocalCount),
             tab == TranscriptionModelsTab::local},
            {TranscriptionModelsTab::cloud, localized("ModelDownloader.CloudModelsTab"), "cloud", badge(verifiedCloudCount),
             tab == TranscriptionModelsTab::cloud}};
}

TranscriptionModelsTabSwitcher::TranscriptionModelsTabSwitcher(TranscriptionModelsTabSwitcherModel model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);
    for (const auto& segment : model_.segments()) {
        auto* button = new TranscriptionModelsCapsuleButton(TranscriptionModelsCapsuleButton::Kind::tab, segment.title, segment.symbol, segment.badge);
        button->setSelected(segment.isSelected);
        button->setMinimumSize(TranscriptionModelsTabSwitcherModel::minimumSegmentWidth, TranscriptionModelsTabSwitcherModel::segmentHeight);
        connect(button, &QAbstractButton::clicked, this, [this, tab = segment.tab] {
            model_.selectedTab.set(tab);
            // Selection is read back from the model, so the buttons show what selectedTab holds
            // after the write.
            for (std::size_t index = 0; index < buttons_.size(); ++index) buttons_[index]->setSelected(model_.segments()[index].isSelected);
        });
        row->addWidget(button);
        buttons_.push_back(button);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

TranscriptionModelsCapsuleButton* TranscriptionModelsTabSwitcher::segmentButton(TranscriptionModelsTab tab) const {
    // Positions follow segments(): local first, cloud second. Reordering them there breaks this
    // lookup.
    return buttons_[tab == TranscriptionModelsTab::local ? 0 : 1];
}

void TranscriptionModelsTabSwitcher::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is 0.75 wide and reaches 0.375 outwards, so the half-pixel inset keeps it within
    // the widget.
    const auto shape = platform::ui::Paint::capsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.fillPath(shape, platform::ui::SemanticColors::primary(*this, 0.03));
    platform::ui::Paint::strokeCentred(painter, shape, platform::ui::SemanticColors::primary(*this, 0.06), 0.75);
}

}  // namespace sonatrasettings
