/*
 * Builds the header above an AI provider's details and keeps it in step with the page model: logo,
 * name with renaming in place, status, and the refresh and advanced settings buttons. Clicks and
 * edits go to the page under the configuration's id, and refresh reads the configuration and view
 * state back into the widgets. The advanced settings popover takes the same path: the button sets
 * a flag in the page, and a later refresh opens or closes the popover. A change in the page
 * therefore shows here only after refresh has run.
 */
#include <sonatrasettings/aiproviders/AIProviderDetailHeader.h>

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/aiproviders/AIProviderDetailHeaderModel.h>
#include <sonatrasettings/aiproviders/AIProviderLogoView.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>
#include <sonatrasettings/aiproviders/AdvancedSettingsPopoverView.h>

#include "../providers/ProviderViewKit.h"

#include <platform/Workspace.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/Popover.h>
#include <platform/ui/QtWorkspace.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/TextMeasurer.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace sonatrasettings {

namespace kit = providerviews;
namespace Header = AIProviderDetailHeaderModel;
using keelbase::AIProviderConfiguration;
using platform::ui::FontSpec;

namespace {

std::string headerText(std::string_view key) { return kit::localizedText(key); }

const FontSpec failureFont = FontSpec::system(11);

// The secondary colour on the capsule's fill falls below 4.5:1, so the chips' text is primary.
constexpr auto chipTextStyle = kit::TextStyle::primary;

// A capsule with the faint primary fill behind the header's chips.
class HeaderChip final : public QWidget {
public:
    HeaderChip() {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(8, 3, 8, 3);
        line->setSpacing(4);
    }
    // The cast relies on the layout installed by the constructor, so a chip must keep its
    // QHBoxLayout.
    QHBoxLayout* line() const { return static_cast<QHBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half the height as the corner radius makes both ends half circles: a chip 20 high gets a
        // radius of 10. It is worked out on each paint, so it follows the height of the text.
        painter.fillPath(platform::ui::Paint::roundedRect(QRectF(rect()), height() / 2.0), platform::ui::SemanticColors::primary(*this, 0.08));
    }
};

// The green is looked up on each paint, so a repaint is enough after the appearance changes.
class ReadyDot final : public QWidget {
public:
    ReadyDot() { setFixedSize(6, 6); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kit::systemGreen(*this));
        painter.drawEllipse(QRectF(rect()));
    }
};

// The provider's name as a borderless button in the header's large type.
class NameButton final : public QAbstractButton {
public:
    explicit NameButton(FontSpec font) : font_(font) {
        setCursor(Qt::PointingHandCursor);
        // The widget's font is used for painting and font_ for measuring in sizeHint. Both must
        // come from the same spec, or the name would not fit the space asked for.
        setFont(platform::ui::qFont(font_));
    }
    QSize sizeHint() const override {
        // Rounded up, with 2 to spare, so that a fractional width does not cut off the last
        // letter: 83.2 gives 84 + 2 = 86.
        return {int(std::ceil(platform::ui::TextMeasurer::shared().width(text().toStdString(), font_))) + 2,
                int(std::ceil(platform::ui::TextMeasurer::shared().lineHeight(font_)))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(kit::styleColor(*this, kit::TextStyle::primary));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    FontSpec font_;
};

// The refresh button: the arrow, the spinner while a refresh runs, or the red bug with Alt held.
class RefreshButton final : public QAbstractButton {
public:
    RefreshButton() {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(22, 22);
    }
    // Takes over a state to draw and leaves the widget's visibility alone. Within this class the
    // name hides QWidget::show(), so a plain show() needs a call through the base class.
    void show(const Header::RefreshButtonState& state) {
        state_ = state;
        setEnabled(state.isEnabled);
        setToolTip(kit::qText(state.help));
        setAccessibleName(kit::qText(state.help));
        update();
    }
    const std::string& symbol() const { return state_.symbol; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 16 by 16 box in the middle of the button: at a width of 22 the margin is (22 - 16) / 2
        // = 3 on each side.
        const QRectF box((width() - 16) / 2.0, (height() - 16) / 2.0, 16, 16);
        // An empty symbol is how refreshButtonState says that a refresh is running.
        if (state_.symbol.empty()) {
            painter.setPen(QPen(kit::styleColor(*this, kit::TextStyle::secondary), 1.6, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // The arc starts at the top, 90 degrees, and the negative span takes it clockwise
            // through three quarters of the circle. It is a still picture, as no timer here turns
            // it.
            painter.drawArc(box.adjusted(2, 2, -2, -2), 90 * 16, -270 * 16);
            return;
        }
        QColor tint = state_.isRed ? kit::systemRed(*this) : kit::styleColor(*this, kit::TextStyle::secondary);
        if (isDown()) tint = tint.darker(130);
        platform::ui::Icons::draw(painter, state_.symbol, box, tint);
    }

private:
    Header::RefreshButtonState state_;
};

}  // namespace

AIProviderDetailHeader::AIProviderDetailHeader(AIProvidersSettingsPageModel& page, keelbase::AIProviderDescriptor descriptor,
                                               std::string configurationID, QWidget* parent)
    : QWidget(parent), page_(page), descriptor_(std::move(descriptor)), id_(std::move(configurationID)) {
    setObjectName("providerDetailHeader");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 24, 20, 24);
    row->setSpacing(12);
    const auto configuration = page_.aiProviderConfiguration(id_);
    // The logo is chosen once, from the configuration's provider or, when no configuration is
    // found, from the descriptor. refresh does not touch it.
    row->addWidget(new AIProviderLogoView({configuration ? configuration->providerID : descriptor_.id, 48, 1}), 0, Qt::AlignTop);
    row->addWidget(nameColumn(), 0, Qt::AlignTop);
    row->addStretch(1);
    row->addWidget(actions(), 0, Qt::AlignTop);
    // This has to come last, because refresh uses the widgets that nameColumn and actions create.
    refresh();
}

AIProviderDetailHeader::~AIProviderDetailHeader() = default;

// Lays out the name row with the failure line and the chips beneath it. The name button and the
// name field share one place, as do the failure line and the chips, and refresh decides which of
// each pair is visible. The changing texts are left empty here for refresh to fill.
QWidget* AIProviderDetailHeader::nameColumn() {
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    const FontSpec nameFont = FontSpec::system(20, platform::ui::semiboldWeight);
    nameButton_ = new NameButton(nameFont);
    nameButton_->setObjectName("providerNameButton");
    // The configuration is looked up at the time of the click, so the page gets its current
    // content, and a click after it has gone does nothing. Return in the field and the pencil
    // button work the same way.
    connect(nameButton_, &QAbstractButton::clicked, this, [this] {
        if (const auto configuration = page_.aiProviderConfiguration(id_)) page_.beginDisplayNameEdit(*configuration);
    });
    nameField_ = new QLineEdit;
    nameField_->setObjectName("providerNameField");
    nameField_->setFrame(false);
    nameField_->setFont(platform::ui::qFont(nameFont));
    nameField_->setMinimumWidth(220);
    // QLineEdit has no signal for Escape, so eventFilter catches that key to cancel the edit.
    nameField_->installEventFilter(this);
    connect(nameField_, &QLineEdit::textEdited, this, [this](const QString& text) { page_.setDisplayNameDraft(text.toStdString()); });
    connect(nameField_, &QLineEdit::returnPressed, this, [this] {
        if (const auto configuration = page_.aiProviderConfiguration(id_)) page_.commitDisplayNameEdit(*configuration);
    });
    renameButton_ = new kit::SymbolButton("pencil", 13, platform::ui::regularWeight, kit::TextStyle::secondary, headerText("Edit name"));
    connect(renameButton_, &QAbstractButton::clicked, this, [this] {
        if (const auto configuration = page_.aiProviderConfiguration(id_)) page_.beginDisplayNameEdit(*configuration);
    });
    nameRow->addWidget(nameButton_);
    nameRow->addWidget(nameField_);
    nameRow->addWidget(renameButton_);
    // A provider without a listed address gets no button, and websiteButton_ is not assigned.
    if (const auto url = Header::providerWebsiteURL(descriptor_.id)) {
        websiteButton_ = new kit::SymbolButton("link.circle", 14, platform::ui::regularWeight, kit::TextStyle::secondary,
                                               headerText("Visit official website"));
        connect(websiteButton_, &QAbstractButton::clicked, this,
                [address = url->absoluteString()] { platform::ui::workspace().open(address); });
        nameRow->addWidget(websiteButton_);
    }
    nameRow->addStretch(1);
    lines->addLayout(nameRow);

    failureLine_ = kit::textLabel("", failureFont, kit::TextStyle::primary, true);
    failureLine_->setObjectName("providerFailureLine");
    kit::setTextColor(*failureLine_, kit::systemRed);
    failureLine_->setMaximumWidth(420);
    // Room for two lines of text and 2 pixels to spare: a line spacing of 14 gives a limit of 30.
    failureLine_->setMaximumHeight(2 * failureLine_->fontMetrics().lineSpacing() + 2);
    lines->addWidget(failureLine_);

    chipRow_ = new QWidget;
    auto* chips = new QHBoxLayout(chipRow_);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(6);
    auto* count = new HeaderChip;
    readyDot_ = new ReadyDot;
    // The dot shares the chip with the model count, so hiding it leaves the count in place.
    count->line()->addWidget(readyDot_, 0, Qt::AlignVCenter);
    modelCountChip_ = kit::textLabel("", FontSpec::system(11, platform::ui::mediumWeight), chipTextStyle);
    count->line()->addWidget(modelCountChip_);
    chips->addWidget(count);
    auto* structured = new HeaderChip;
    structured->line()->addWidget(
        kit::textLabel(headerText("Structured Output"), FontSpec::system(11, platform::ui::mediumWeight), chipTextStyle));
    // The member holds the whole chip and not its label, so that refresh hides the capsule
    // together with the text.
    structuredOutputChip_ = structured;
    chips->addWidget(structured);
    chips->addStretch(1);
    lines->addWidget(chipRow_);
    return column;
}

QWidget* AIProviderDetailHeader::actions() {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(20);
    auto* refreshButton = new RefreshButton;
    refreshButton->setObjectName("refreshModelsButton");
    refreshButton_ = refreshButton;
    // Only the id is passed, not the symbol on show, so the page has to tell for itself whether
    // Alt was held.
    connect(refreshButton_, &QAbstractButton::clicked, this, [this] { page_.refreshButtonClicked(id_); });
    advancedButton_ = new kit::SymbolButton("gearshape", 14, platform::ui::regularWeight, kit::TextStyle::secondary,
                                            headerText("Advanced Settings"), 22);
    advancedButton_->setObjectName("advancedSettingsButton");
    // This only sets the flag; the popover is created in refresh.
    connect(advancedButton_, &QAbstractButton::clicked, this, [this] { page_.setShowingAdvancedSettingsPopover(true); });
    line->addWidget(refreshButton_, 0, Qt::AlignVCenter);
    line->addWidget(advancedButton_, 0, Qt::AlignVCenter);
    return box;
}

std::string AIProviderDetailHeader::refreshSymbol() const { return static_cast<RefreshButton*>(refreshButton_)->symbol(); }

// Null while there is no popover. The cast holds because showPopover puts no other kind of content
// into it.
AdvancedSettingsPopoverView* AIProviderDetailHeader::advancedSettings() const {
    return popover_ ? static_cast<AdvancedSettingsPopoverView*>(popover_->content()) : nullptr;
}

// Copies the page's state into the widgets and can be called as often as needed. If the
// configuration is gone, the header keeps what it last showed.
void AIProviderDetailHeader::refresh() {
    const auto configuration = page_.aiProviderConfiguration(id_);
    if (!configuration) return;
    const auto& view = page_.view();
    const std::string name = Header::providerDisplayName(descriptor_, configuration);
    // The button's size hint is measured from its text, so a new name also needs a new layout
    // pass; an unchanged one skips both.
    if (nameButton_->text() != kit::qText(name)) {
        nameButton_->setText(kit::qText(name));
        nameButton_->updateGeometry();
    }
    nameButton_->setToolTip(kit::qText(Header::displayNameHelp(*configuration)));
    nameButton_->setVisible(!view.isEditingDisplayName);
    renameButton_->setVisible(!view.isEditingDisplayName);
    nameField_->setVisible(view.isEditingDisplayName);
    // With the draft cleared, the field still shows the current name as a hint.
    nameField_->setPlaceholderText(kit::qText(name));
    // Each keystroke changes the draft, so by the next refresh the two usually agree. Setting the
    // same text again would throw the cursor to the end.
    if (nameField_->text() != kit::qText(view.displayNameDraft)) nameField_->setText(kit::qText(view.displayNameDraft));
    // Focus is asked for only while the field lacks it, so that a refresh during typing does not
    // request it again.
    if (view.isEditingDisplayName && view.displayNameFieldFocused && !nameField_->hasFocus()) nameField_->setFocus(Qt::OtherFocusReason);

    const auto status = Header::statusLine(descriptor_, *configuration, view.testRequestError);
    // Texts before visibility: showing a row lays it out at once, and a label that was never shown
    // does not tell its chip's layout of a later text, so the chip would keep the size of the old one.
    failureLine_->setText(kit::qText(status.failureText.value_or("")));
    // A wrapping label asks for a narrow width of its own, and the column is only as wide as the
    // name: the failure takes its text's width up to its maximum, so it wraps only past that.
    const double failureWidth = platform::ui::TextMeasurer::shared().width(status.failureText.value_or(""), failureFont);
    // A text 250.4 wide gets a minimum of 251 + 1 = 252 and stays on one line; one 900 wide is
    // held to the maximum of 420 and wraps.
    failureLine_->setMinimumWidth(std::min(failureLine_->maximumWidth(), int(std::ceil(failureWidth)) + 1));
    modelCountChip_->setText(kit::qText(status.modelCountText));
    failureLine_->setVisible(status.failureText.has_value());
    // The failure takes the place of the chips, whose values statusLine does not fill in after a
    // failure.
    chipRow_->setVisible(!status.failureText);
    readyDot_->setVisible(status.showsReadyDot);
    structuredOutputChip_->setVisible(status.showsStructuredOutput);

    static_cast<RefreshButton*>(refreshButton_)
        ->show(Header::refreshButtonState(view.isOptionKeyPressed, page_.state()->refreshingAIProviderIDs().contains(id_)));

    // The flag is compared with popover_, so a refresh that finds the two in agreement neither
    // opens nor closes anything. A popover opened here is filled again below from the same
    // configuration.
    if (view.isShowingAdvancedSettingsPopover && !popover_) showPopover();
    if (!view.isShowingAdvancedSettingsPopover && popover_) popover_->close();
    if (auto* content = advancedSettings()) content->show(*configuration);
}

void AIProviderDetailHeader::showPopover() {
    const auto configuration = page_.aiProviderConfiguration(id_);
    if (!configuration) return;
    // The callbacks capture the page pointer and a copy of the id instead of this, so they do not
    // depend on the header's lifetime. The page must outlive them.
    auto* page = &page_;
    const std::string id = id_;
    AdvancedSettingsPopoverView::Callbacks callbacks{
        [page, id](const auto& change) { page->updateAIProviderConfiguration(id, change); },
        [page, id] { page->addCustomHeader(id); },
        [page, id](const std::string& headerID, const auto& change) { page->updateCustomHeader(id, headerID, change); },
        [page, id](const std::string& headerID) { page->removeCustomHeader(id, headerID); },
        [page, id](const std::string& headerID) { page->saveAIProviderCustomHeaderSecret(id, headerID); },
        [page, id](const std::string& headerID) { page->deleteAIProviderCustomHeaderSecret(id, headerID); },
    };
    const auto state = page_.state();
    platform::ui::Binding<std::map<std::string, std::string>> values{
        [state] { return state->aiProviderCustomHeaderValues(); },
        [page](const std::map<std::string, std::string>& changed) {
            // The popover hands back the whole map, while the page takes one draft at a time, so
            // only new or different entries are passed on. With a=1, b=2 before and a=1, b=3 now,
            // the one call is for b with 3. An entry missing from the new map is not removed.
            // before is a copy, so the calls in the loop cannot change what is compared.
            const auto before = page->state()->aiProviderCustomHeaderValues();
            for (const auto& [headerID, value] : changed) {
                const auto found = before.find(headerID);
                if (found == before.end() || found->second != value) page->setHeaderDraft(headerID, value);
            }
        }};
    // The popover is bound to the flag that the button sets, so when it reports itself as hidden,
    // the page's view learns of it and the next refresh does not take it for open.
    popover_ = new platform::ui::Popover(*advancedButton_, platform::ui::Popover::Edge::bottom,
                                         {[page] { return page->view().isShowingAdvancedSettingsPopover; },
                                          [page](const bool& shown) { page->setShowingAdvancedSettingsPopover(shown); }});
    popover_->setContent(new AdvancedSettingsPopoverView(descriptor_, *configuration, values, std::move(callbacks)));
    popover_->present();
}

// Returning true consumes the Escape key, so neither the field nor a widget around it acts on it
// as well. Everything else takes the normal path.
bool AIProviderDetailHeader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameField_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        page_.cancelDisplayNameEdit();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace sonatrasettings
