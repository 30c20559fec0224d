/*
 * Lays out the numbered instructions for putting the remote into pairing mode. steps() produces
 * the texts as plain data, the constructor turns each entry into a row through guideRow(), and the
 * second row also carries the button animation. The texts are read once while building and are not
 * updated afterwards.
 */
#include <prefalda/PairingGuideView.h>

#include <prefalda/PairingModeButtonAnimation.h>

#include "PermissionColors.h"
#include "PrefaldaStrings.h"

#include <platform/Scheduler.h>
#include <platform/ui/TextMeasurer.h>

#include <base/Localizer.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace prefalda {

namespace {

using platform::ui::FontSpec;

// In each cycle of 7 seconds the buttons are shown held for the first 5 and released for the
// remaining 2.
constexpr double guideCycleSeconds = 7;
constexpr double guideHighlightSeconds = 5;

// The step's number on a tinted circle.
class NumberBadge final : public QWidget {
public:
    explicit NumberBadge(QString text) : text_(std::move(text)) { setFixedSize(26, 26); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Circle and digit share one accent colour, the circle at 12% opacity, and it is looked up
        // at each paint so that it fits the current scheme.
        const QColor accent = permissioncolors::accentText(permissioncolors::schemeOf(palette()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(permissioncolors::withOpacity(accent, 0.12));
        painter.drawEllipse(rect());
        painter.setPen(accent);
        painter.setFont(platform::ui::qFont(FontSpec::system(13, platform::ui::boldWeight)));
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

QLabel* guideLabel(const std::string& text, const FontSpec& font, bool secondary) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setFont(platform::ui::qFont(font));
    label->setWordWrap(true);
    if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

// The keys are put together from the number, so step 2 reads "Onboarding.PairingGuideStep2Title"
// and "Onboarding.PairingGuideStep2Body". A further step needs both of its strings as well as a
// higher loop limit. The badge goes through the localizer too, instead of using the bare digit.
std::vector<PairingGuideView::Step> PairingGuideView::steps() {
    std::vector<Step> steps;
    for (int number = 1; number <= 3; ++number) {
        const std::string prefix = "Onboarding.PairingGuideStep" + std::to_string(number);
        steps.push_back({number, base::formatLocalized(localized("%lld"), {std::to_string(number)}), localized(prefix + "Title"),
                         localized(prefix + "Body"), number == 2});
    }
    return steps;
}

PairingGuideView::PairingGuideView(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(guideLabel(localized("Onboarding.PairingHowToTitle"), FontSpec::system(15, platform::ui::boldWeight), true));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(24);
    for (const Step& step : steps()) rows->addWidget(guideRow(step));
    column->addLayout(rows);
}

// Builds one row and, for the step that asks for it, also sets animation_. That member can hold a
// single animation, so only one step should have showsButtonAnimation set.
QWidget* PairingGuideView::guideRow(const Step& step) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("step%1").arg(step.number));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new NumberBadge(QString::fromStdString(step.badge)), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    texts->addWidget(guideLabel(step.title, FontSpec::system(14, platform::ui::semiboldWeight), false));
    texts->addWidget(guideLabel(step.body, FontSpec::system(13), true));
    if (step.showsButtonAnimation) {
        // The cycle starts at the moment the guide is built, in its held phase, and not when the
        // guide is first shown.
        animation_ = new PairingModeButtonAnimation(platform::Scheduler::shared().now(), guideCycleSeconds, guideHighlightSeconds);
        texts->addSpacing(4);
        texts->addWidget(animation_, 0, Qt::AlignLeft);
    }
    // The stretch gives the texts all the width beside the badge, which their word wrap depends
    // on.
    layout->addLayout(texts, 1);
    return row;
}

}  // namespace prefalda
