/*
 * Provides the content of three onboarding places: the pairing step, the remote's row on the
 * welcome page and the closing summary. Each view builds its widgets once and then has a refresh()
 * that reads the OnboardingView and its model again whenever they announce a change. The pairing
 * step switches between a guide with a scan list and a layout for a connected remote, where
 * install cards stand beside a live test column. Symbols get their colour from a function called
 * at paint time, so a change of palette or pairing state needs only a repaint.
 */
#include <prefalda/PairSiriRemoteStepView.h>

#include <prefalda/DeviceTestColumn.h>
#include <prefalda/EnhanceYourSetupSectionWidget.h>
#include <prefalda/OnboardingView.h>
#include <prefalda/PairingGuideView.h>
#include <prefalda/PairingScanList.h>
#include <prefalda/PrefaldaModelProtocol.h>

#include "PageControls.h"
#include "PermissionColors.h"
#include "PrefaldaStrings.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>

namespace prefalda {

namespace {

using platform::ui::FontSpec;

QLabel* stepText(const std::string& text, const FontSpec& font, bool secondary) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setFont(platform::ui::qFont(font));
    label->setWordWrap(true);
    if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// A symbol in one colour, optionally on a tinted tile or circle.
class StepSymbol final : public QWidget {
public:
    // side is the size of the widget and symbolSide that of the glyph centred in it. The tint is a
    // function of the palette and not a colour, so it is worked out again at every paint. A
    // tileOpacity of 0 leaves out the tile, and round then has no effect.
    StepSymbol(std::string symbol, int side, int symbolSide, std::function<QColor(const QPalette&)> tint, double tileOpacity, bool round)
        : symbol_(std::move(symbol)), symbolSide_(symbolSide), tint_(std::move(tint)), tileOpacity_(tileOpacity), round_(round) {
        setFixedSize(side, side);
    }
    void setSymbol(std::string symbol, std::function<QColor(const QPalette&)> tint) {
        symbol_ = std::move(symbol);
        tint_ = std::move(tint);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = tint_(palette());
        if (tileOpacity_ > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(permissioncolors::withOpacity(color, tileOpacity_));
            if (round_)
                painter.drawEllipse(rect());
            else
                painter.drawPath(platform::ui::Paint::roundedRect(rect(), 9));
        }
        const QRectF symbolRect(QPointF(0, 0), QSizeF(symbolSide_, symbolSide_));
        // The centre is taken from a QRectF because QRect::center() works in whole pixels. For a
        // side of 34 and a symbol of 22 the centres are 17 and 11, so the glyph moves by exactly
        // 6, where the integer centre of 16 would put it a pixel off.
        platform::ui::Icons::draw(painter, symbol_, symbolRect.translated(QRectF(rect()).center() - symbolRect.center()), color);
    }

private:
    std::string symbol_;
    int symbolSide_;
    std::function<QColor(const QPalette&)> tint_;
    double tileOpacity_;
    bool round_;
};

// These have the shape of StepSymbol's tint parameter and can be passed to it directly.
QColor greenOf(const QPalette& palette) { return permissioncolors::green(permissioncolors::schemeOf(palette)); }
QColor accentOf(const QPalette& palette) { return permissioncolors::accentText(permissioncolors::schemeOf(palette)); }
QColor secondaryOf(const QPalette& palette) { return palette.color(QPalette::PlaceholderText); }

}  // namespace

// Builds both layouts up front and keeps them in a stack: index 0 is the search, index 1 the
// connected remote. refresh() and showsConnectedLayout() rely on that order.
PairSiriRemoteStepView::PairSiriRemoteStepView(OnboardingView& view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layouts_ = new QStackedWidget;
    layout->addWidget(layouts_);

    auto* searching = new QWidget;
    auto* column = new QVBoxLayout(searching);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    guide_ = new PairingGuideView;
    column->addWidget(guide_);
    scanList_ = new PairingScanList(view_.model());
    auto* indented = new QHBoxLayout;
    indented->setContentsMargins(38, 0, 0, 0);
    indented->addWidget(scanList_);
    column->addLayout(indented);
    column->addStretch();
    layouts_->addWidget(searching);

    auto* connected = new QWidget;
    auto* row = new QHBoxLayout(connected);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(28);
    installs_ = new EnhanceYourSetupSectionWidget;
    // The install cards take all spare width through their stretch of 1, while the test column
    // keeps its own. Top alignment stops the shorter one from being centred against the taller.
    row->addWidget(installs_, 1, Qt::AlignTop);
    testColumn_ = new DeviceTestColumn(view_.model());
    row->addWidget(testColumn_, 0, Qt::AlignTop);
    layouts_->addWidget(connected);

    // The values shown come from two sources with separate notifiers, so both are connected.
    // refresh() reads everything again, so it does not matter which one fired.
    connect(&view_.changes(), &platform::ui::Notifier::changed, this, &PairSiriRemoteStepView::refresh);
    connect(&view_.model().changes(), &platform::ui::Notifier::changed, this, &PairSiriRemoteStepView::refresh);
    refresh();
}

bool PairSiriRemoteStepView::showsConnectedLayout() const { return layouts_->currentIndex() == 1; }

void PairSiriRemoteStepView::refresh() {
    const bool paired = view_.isSiriRemotePaired();
    layouts_->setCurrentIndex(paired ? 1 : 0);
    // While no remote is paired the connected page is hidden and keeps its last values. They are
    // overwritten in the same call that brings the page back.
    if (!paired) return;
    // The install actions are handed to another widget and may be called later. A QPointer turns
    // null when its object is destroyed, so an action that outlives the view does nothing.
    QPointer<OnboardingView> view(&view_);
    // Turns a member function of the view into a callable without arguments, so both install
    // buttons share the same null check.
    const auto action = [view](void (OnboardingView::*install)()) {
        return [view, install] {
            if (view) (view.data()->*install)();
        };
    };
    // The model changes with every touch frame; the cards are rebuilt only when their flags do.
    const std::array<bool, 4> flags{view_.isHelperInstalled(), view_.isAudioDriverInstalled(), view_.isInstallingHelper(),
                                    view_.isInstallingDriver()};
    if (flags != shownInstallFlags_) {
        shownInstallFlags_ = flags;
        // The flags are passed by position, in the order of the array above: helper installed,
        // driver installed, installing helper, installing driver.
        installs_->setSection({flags[0], flags[1], flags[2], flags[3], action(&OnboardingView::installHelperAction),
                               action(&OnboardingView::installDriverAction)});
    }
    const PrefaldaModelProtocol& model = view_.model();
    // Unlike the cards, the test column gets its values on every refresh, since pressed buttons
    // and touches are what it is there to show live.
    testColumn_->setValues({view_.connectedSiriRemoteName(), view_.connectedSiriRemoteAddressText(), view_.connectedSiriRemoteStatusText(),
                            model.activePressedButtons(), model.activeTouches(), model.isAudioCapturing()});
}

SiriRemoteWelcomeSection::SiriRemoteWelcomeSection(OnboardingView& view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    // The tint captures this and reads isPaired_ when painting, so the symbol turns from accent to
    // green without being told. refresh() must set isPaired_ before it asks for the repaint.
    row->addWidget(new StepSymbol("siri", 34, 22, [this](const QPalette& p) { return isPaired_ ? greenOf(p) : accentOf(p); }, 0.1, false));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    name_ = stepText("", FontSpec::system(12, platform::ui::semiboldWeight), false);
    texts->addWidget(name_);
    texts->addWidget(stepText(localized("Onboarding.PairSiriRemoteBulletBody"), FontSpec::system(11), true));
    row->addLayout(texts, 1);
    row->addSpacing(8);
    badge_ = new QLabel;
    badge_->setFont(platform::ui::qFont(FontSpec::system(9, platform::ui::semiboldWeight)));
    // Keeps the badge at the size of its text, so the row's spare width goes to the name and
    // description.
    badge_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    connect(&view_.model().changes(), &platform::ui::Notifier::changed, this, &SiriRemoteWelcomeSection::refresh);
    refresh();
}

// Stores the pairing state for the painting code and updates the name and badge from it.
void SiriRemoteWelcomeSection::refresh() {
    isPaired_ = view_.isSiriRemotePaired();
    name_->setText(QString::fromStdString(view_.connectedSiriRemoteName()));
    badge_->setText(QString::fromStdString(localized(isPaired_ ? "Onboarding.PermissionsStatusGranted" : "Onboarding.OptionalWordFallback")));
    // The badge's fill is written into its style sheet as a fixed colour, so it has to be set
    // again whenever the pairing state changes.
    badge_->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 7px; padding: 2px 6px; }")
                              .arg(isPaired_ ? permissioncolors::grantedFill().name() : QColor(108, 108, 112).name()));
    // Repaints the border and, since it lies within the same area, the symbol. Both read isPaired_
    // only while painting.
    update();
}

void SiriRemoteWelcomeSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 1 pixel pen is centred on its path, so the path is moved in by half a pixel. In a widget
    // 100 wide it runs from 0.5 to 99.5 and the stroke fills 0 to 1 and 99 to 100, with nothing
    // cut off at the edges.
    const QPainterPath shape = platform::ui::Paint::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10);
    painter.fillPath(shape, permissioncolors::withOpacity(palette().color(QPalette::WindowText), 0.03));
    painter.strokePath(shape, QPen(isPaired_ ? permissioncolors::withOpacity(greenOf(palette()), 0.3)
                                             : permissioncolors::withOpacity(accentOf(palette()), 0.2),
                                   1));
}

// Centres a large check mark, the closing texts and the summary between two stretches. The texts
// are fixed here, and only the chips change later.
FinishedStepView::FinishedStepView(OnboardingView& view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(24);
    column->addStretch();
    column->addWidget(new StepSymbol("checkmark.circle.fill", 72, 48, greenOf, 0.12, true), 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    auto* title = stepText(localized("Onboarding.FinishedTestingTitle"), FontSpec::system(22, platform::ui::boldWeight), false);
    title->setAlignment(Qt::AlignHCenter);
    texts->addWidget(title, 0, Qt::AlignHCenter);
    for (const char* key : {"Onboarding.FinishedTestingBody", "Onboarding.FinishedTestingHint"}) {
        auto* text = stepText(localized(key), FontSpec::system(key[20] == 'B' ? 13 : 12), true);
        text->setAlignment(Qt::AlignHCenter);
        text->setFixedWidth(420);
        // Centred by stretches around it: an alignment in the column would give the label its
        // one-line height instead of the height of its wrapped lines.
        auto* centred = new QHBoxLayout;
        centred->addStretch();
        centred->addWidget(text);
        centred->addStretch();
        texts->addLayout(centred);
    }
    column->addLayout(texts);
    column->addSpacing(4);
    // The chips have a layout to themselves, because refresh() empties it completely.
    chips_ = new QVBoxLayout;
    chips_->setSpacing(8);
    column->addLayout(chips_);
    column->addStretch();
    connect(&view_.changes(), &platform::ui::Notifier::changed, this, &FinishedStepView::refresh);
    connect(&view_.model().changes(), &platform::ui::Notifier::changed, this, &FinishedStepView::refresh);
    refresh();
}

// Drops all chips and builds them again from the current summary, without comparing. Pointers to
// chips are therefore valid only until the next change of the view or the model.
void FinishedStepView::refresh() {
    while (QLayoutItem* item = chips_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const OnboardingView::SummaryLine& line : view_.finishedSummary())
        chips_->addWidget(summaryChip(line.label, line.isOK), 0, Qt::AlignHCenter);
}

QWidget* FinishedStepView::summaryChip(const std::string& label, bool isOK) {
    auto* chip = new FaintRoundedPanel;
    // The object name keeps the state readable from outside once the chip is built.
    chip->setObjectName(isOK ? "ok" : "missing");
    // One width for every chip keeps their symbols in line, although each chip is centred on its
    // own.
    chip->setFixedWidth(chipWidth);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    // With an opacity of 0 there is no tile, and the symbol fills the whole 12 pixel widget.
    row->addWidget(new StepSymbol(isOK ? "checkmark.circle.fill" : "circle.dashed", 12, 12, isOK ? greenOf : secondaryOf, 0, false));
    row->addWidget(stepText(label, FontSpec::system(12, platform::ui::mediumWeight), false), 1);
    return chip;
}

}  // namespace prefalda
