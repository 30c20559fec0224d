/*
 * Builds the base URL, API key and selected model rows of one provider configuration and keeps
 * them in step with the settings page model. What the user types or clicks goes straight to the
 * page under the configuration id, and refresh() reads the page back into the widgets. The
 * constructor calls refresh() once, after its rows are built. Which controls exist depends on the
 * provider's descriptor, so refresh() tests the pointers of the optional ones first. Programmatic
 * text changes do not loop back, because the fields listen to textEdited, which Qt emits for user
 * edits only.
 */
#include <sonatrasettings/aiproviders/AIProviderKeysSection.h>

#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>
#include <sonatrasettings/aiproviders/SettingsOptionRow.h>

#include "../ToneLabel.h"
#include "../providers/ConcealedSecretEntry.h"
#include "../providers/ProviderViewKit.h"

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/DividerLine.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>

#include <base/Text.h>

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace sonatrasettings {

namespace kit = providerviews;
using keelbase::AIProviderAuthentication;
using platform::ui::FontSpec;

namespace {

std::string keysText(std::string_view key) { return kit::localizedText(key); }

// A borderless symbol button whose symbol and colour follow the page: the key's eye, its
// trash and the connection test (a turning arc while the test runs).
class RowSymbolButton final : public QAbstractButton {
public:
    // The symbol passed here is only a starting value. The tooltip and accessible name stay empty
    // until the first show(), so that call gets past the early return whenever it brings a help
    // text, even with the same symbol.
    explicit RowSymbolButton(std::string symbol) : symbol_(std::move(symbol)) {
        setFixedSize(20, 20);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    // Returns early when nothing differs, so refresh() can call it on every pass without a
    // repaint. The help text doubles as the accessible name, since the button draws no text a
    // screen reader could use.
    void show(std::string symbol, bool green, bool running, const std::string& help) {
        if (symbol == symbol_ && green == green_ && running == running_ && toolTip().toStdString() == help) return;
        symbol_ = std::move(symbol);
        green_ = green;
        running_ = running;
        setToolTip(kit::qText(help));
        setAccessibleName(kit::qText(help));
        update();
    }
    const std::string& symbol() const { return symbol_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The button paints itself entirely, so the disabled look has to be drawn here too.
        if (!isEnabled()) painter.setOpacity(0.45);
        const QRectF box(3, 3, 14, 14);
        if (running_) {
            painter.setPen(QPen(kit::styleColor(*this, kit::TextStyle::secondary), 1.6, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // The arc therefore starts at twelve o'clock and sweeps 270 degrees clockwise to nine,
            // leaving the upper left quarter open. The inset of 1 keeps the 1.6 wide stroke inside
            // the box.
            painter.drawArc(box.adjusted(1, 1, -1, -1), 90 * 16, -270 * 16);
            return;
        }
        const QColor tint = green_ ? kit::systemGreen(*this) : kit::styleColor(*this, kit::TextStyle::secondary);
        platform::ui::Icons::draw(painter, symbol_, box, tint, platform::ui::semiboldWeight);
    }

private:
    std::string symbol_;
    bool green_ = false;
    bool running_ = false;
};

// The model field's ring, drawn over the field while the selected model is highlighted: it
// eases in over 0.15 s and out over 0.35 s, and is hidden once faded.
class HighlightRing final : public QWidget {
public:
    using QWidget::QWidget;

    void setActive(bool active) {
        const double target = active ? 1 : 0;
        // Compares with the target and not with the current value, so repeated calls during a fade
        // do not restart it, while a call in the other direction turns it round.
        if (opacity_.target() == target) return;
        // A hidden widget is not painted, so the ring must be visible before it fades in. On the
        // way out it stays visible until the completion below hides it.
        if (active) setVisible(true);
        // A replaced fade-out also completes, so its completion asks where the ring is heading.
        opacity_.animate(target, platform::ui::Animation::easeOut(active ? 0.15 : 0.35), [this] {
            if (opacity_.target() == 0) setVisible(false);
        });
    }
    double opacity() const { return opacity_.value(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity_.value());
        const QColor accent = platform::ui::SemanticColors::accent(*this, 0.8);
        // The stroke is centred on this path, so 0.75 of its width lies outside it. The inset of
        // 1.5 keeps that half within the widget, whose edge clips the painting.
        const QPainterPath ring = platform::ui::Paint::roundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4);
        platform::ui::Paint::drawShadow(painter, ring, {platform::ui::SemanticColors::accent(*this, 0.5), 3, QPointF(0, 0)});
        platform::ui::Paint::strokeCentred(painter, ring, accent, 1.5);
    }

private:
    platform::ui::AnimatedValue<double> opacity_{0, [this](const double&) { update(); }};
};

QLabel* secondaryText(const std::string& text) { return kit::textLabel(text, FontSpec::system(12), kit::TextStyle::secondary); }

// The field is created without a parent; the layout it is later added to gives it one, and with it
// an owner.
QLineEdit* roundedField(int width, const std::string& placeholder) {
    auto* field = new QLineEdit;
    field->setFixedWidth(width);
    field->setPlaceholderText(kit::qText(placeholder));
    return field;
}

// Writes only when the text differs, because setText() moves the cursor to the end and clears the
// undo history even for an equal text.
void showKeyText(QLineEdit& field, const std::string& text) {
    if (field.text().toStdString() != text) field.setText(kit::qText(text));
}

// Insets a widget by 20 on both sides, and adds no height because the top and bottom margins are
// 0. The holder becomes the widget's parent through the layout.
QWidget* padded(QWidget* widget) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(widget);
    return holder;
}

}  // namespace

AIProviderKeysSection::AIProviderKeysSection(AIProvidersSettingsPageModel& page, keelbase::AIProviderDescriptor descriptor,
                                             std::string configurationID, QWidget* parent)
    : QWidget(parent), page_(page), descriptor_(std::move(descriptor)), id_(std::move(configurationID)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SettingsOptionRow(keysText("AIProviders.BaseURLTitle"), std::nullopt, baseURLControl()));
    column->addWidget(padded(platform::ui::dividerLine()));
    column->addWidget(new SettingsOptionRow(keysText("AIProviders.APIKeyTitle"), std::nullopt, apiKeyControl()));
    statusLine_ = new ToneLabel(ToneLabel::Tone::secondary);
    statusLine_->setFont(platform::ui::qFont(FontSpec::system(11)));
    statusLine_->setObjectName("apiKeyStatusLine");
    // As wide as the section and never wider, so a long refusal of the keychain wraps onto more lines.
    statusLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusLine_->setWordWrap(true);
    column->addWidget(padded(statusLine_));
    column->addWidget(padded(platform::ui::dividerLine()));
    column->addWidget(new SettingsOptionRow("Selected Model", std::nullopt, modelControl()));
    // Has to come last: refresh() uses the status line, model field, ring and test button without
    // a null test.
    refresh();
}

// Sets exactly one of baseURLText_ and baseURLField_, depending on whether the descriptor allows
// editing. The label starts empty because refresh() fills it in.
QWidget* AIProviderKeysSection::baseURLControl() {
    if (!descriptor_.allowsBaseURLEditing) {
        baseURLText_ = secondaryText("");
        return baseURLText_;
    }
    baseURLField_ = roundedField(220, descriptor_.defaultBaseURL ? descriptor_.defaultBaseURL->absoluteString()
                                                                 : keysText("AIProviders.BaseURLPlaceholder"));
    connect(baseURLField_, &QLineEdit::textEdited, this, [this](const QString& text) { page_.setBaseURLText(id_, text.toStdString()); });
    return baseURLField_;
}

// The key field and its three buttons are created together or not at all. That is why refresh()
// can test apiKeyField_ alone before it touches the buttons.
QWidget* AIProviderKeysSection::apiKeyControl() {
    if (descriptor_.authentication == AIProviderAuthentication::none) {
        apiKeyNotRequired_ = secondaryText(keysText("AIProviders.NotRequiredValue"));
        return apiKeyNotRequired_;
    }
    auto* controls = new QWidget;
    auto* line = new QHBoxLayout(controls);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    apiKeyField_ = roundedField(288, keysText("AIProviders.APIKeyPlaceholder"));
    apiKeyField_->setObjectName("apiKeyField");
    // The predicate asks the page for the draft each time it runs, so it follows changes made
    // after this row was built, such as a draft that stops being the mask.
    typeOverConcealedSecret(*apiKeyField_, [this] { return page_.apiKeyDraft(id_) == AIProvidersSettingsPageModel::apiKeyMaskString; });
    // The draft may keep less than the field shows (what was typed over the mask), and the field
    // shows the draft.
    connect(apiKeyField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        page_.setAPIKeyDraft(id_, text.toStdString());
        showKeyText(*apiKeyField_, page_.apiKeyDraft(id_));
    });
    // Typing only changes the draft; within this section, pressing Return is what asks the page to
    // save it.
    connect(apiKeyField_, &QLineEdit::returnPressed, this, [this] { page_.saveAIProviderAPIKey(id_); });
    visibilityButton_ = new RowSymbolButton("eye.slash");
    connect(visibilityButton_, &QAbstractButton::clicked, this, [this] { page_.toggleAPIKeyVisibility(id_); });
    deleteKeyButton_ = new RowSymbolButton("trash");
    // Called once to set the help text. The symbol never changes afterwards, and refresh() only
    // shows or hides this button.
    static_cast<RowSymbolButton*>(deleteKeyButton_)->show("trash", false, false, keysText("AIProviders.DeleteAPIKeyHelp"));
    connect(deleteKeyButton_, &QAbstractButton::clicked, this, [this] { page_.deleteAIProviderAPIKey(id_); });
    readAgainButton_ = new QPushButton(kit::qText(keysText("Shared.KeychainReadAgainButton")));
    readAgainButton_->setObjectName("readAgainButton");
    // Unlike the other calls in this row it passes no configuration id, so the request is not tied
    // to this provider.
    connect(readAgainButton_, &QAbstractButton::clicked, this, [this] { page_.readStoredCredentialsAgain(); });
    line->addWidget(apiKeyField_);
    line->addWidget(visibilityButton_);
    line->addWidget(deleteKeyButton_);
    line->addWidget(readAgainButton_);
    return controls;
}

QWidget* AIProviderKeysSection::modelControl() {
    auto* controls = new QWidget;
    auto* line = new QHBoxLayout(controls);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    modelIDField_ = roundedField(220, "Model ID");
    modelIDField_->setObjectName("modelIDField");
    connect(modelIDField_, &QLineEdit::textEdited, this, [this](const QString& text) { page_.setSelectedModelIDText(id_, text.toStdString()); });
    // As a child of the field the ring is drawn above the field's own content and moves along with
    // it. No layout manages it, so refresh() sets its geometry.
    highlightRing_ = new HighlightRing(modelIDField_);
    // Lets clicks and text selection reach the field beneath the ring.
    highlightRing_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Matches the ring's starting opacity of 0. Without it the ring would be shown along with its
    // parent, and setActive(false) would return early instead of hiding it.
    highlightRing_->hide();
    testButton_ = new RowSymbolButton("bolt");
    connect(testButton_, &QAbstractButton::clicked, this, [this] {
        // The configuration is looked up at the moment of the click, so the test uses its current
        // values, and nothing happens if it no longer exists.
        if (const auto configuration = page_.aiProviderConfiguration(id_)) page_.runTestRequest(*configuration);
    });
    line->addWidget(modelIDField_);
    line->addWidget(testButton_);
    return controls;
}

// Copies the page's state into the widgets and can be called repeatedly. When the configuration id
// is no longer known it leaves the widgets as they are.
void AIProviderKeysSection::refresh() {
    const auto configuration = page_.aiProviderConfiguration(id_);
    if (!configuration) return;
    const auto& view = page_.view();
    // A field whose text already stands for the stored value keeps it, so half a URL or blanks
    // being typed stay as typed.
    if (baseURLField_ && AIProvidersSettingsPageModel::baseURLFromText(baseURLField_->text().toStdString()) != configuration->baseURL)
        baseURLField_->setText(kit::qText(configuration->baseURL ? configuration->baseURL->absoluteString() : ""));
    if (baseURLText_) {
        // The stored URL wins, then the provider's default, and the "not required" text appears
        // only when neither exists.
        const auto& url = configuration->baseURL ? configuration->baseURL : descriptor_.defaultBaseURL;
        baseURLText_->setText(kit::qText(url ? url->absoluteString() : keysText("AIProviders.NotRequiredValue")));
    }
    if (apiKeyField_) {
        // A value here is the reason the key cannot be used. It disables the field and the eye and
        // takes the placeholder's place. A line edit shows its placeholder only while empty, so
        // the text is cleared further down in that case.
        const std::optional<std::string> unavailable = page_.apiKeyUnavailable(id_);
        apiKeyField_->setEnabled(!unavailable);
        apiKeyField_->setPlaceholderText(kit::qText(unavailable.value_or(keysText("AIProviders.APIKeyPlaceholder"))));
        visibilityButton_->setEnabled(!unavailable);
        // The echo mode changes only what is drawn. text() still returns the real content, which
        // the comparison in showKeyText() relies on.
        apiKeyField_->setEchoMode(view.isAPIKeyVisible ? QLineEdit::Normal : QLineEdit::Password);
        showKeyText(*apiKeyField_, unavailable ? "" : page_.apiKeyDraft(id_));
        static_cast<RowSymbolButton*>(visibilityButton_)
            ->show(view.isAPIKeyVisible ? "eye" : "eye.slash", false, false, view.isAPIKeyVisible ? "Hide API Key" : "Show API Key");
        // Depends on a stored key and not on the draft, so typing a first key does not bring up
        // the trash.
        deleteKeyButton_->setVisible(page_.hasStoredAPIKey(id_));
        readAgainButton_->setVisible(page_.apiKeyReadFailed(id_));
    }
    const auto status = page_.statusMessage(id_);
    statusLine_->setVisible(status.has_value());
    // With no status the label is hidden and also emptied, so no old message remains in it.
    statusLine_->setText(kit::qText(status.value_or("")));
    const bool failed = status && AIProvidersSettingsPageModel::isFailureStatus(*status);
    // Publishes as a widget property the same verdict that picks the tone, so it can be read
    // without comparing colours.
    statusLine_->setProperty("reportsFailure", failed);
    setTone(statusLine_, failed ? ToneLabel::Tone::red : ToneLabel::Tone::secondary);

    // Blanks around the typed id do not count as a difference: with "abc" stored, a field holding
    // "abc " is left alone and the cursor stays put. A missing id counts as empty, so a field of
    // blanks is kept as well.
    if (base::trimmed(modelIDField_->text().toStdString()) != configuration->selectedModelID.value_or(""))
        modelIDField_->setText(kit::qText(configuration->selectedModelID.value_or("")));
    // Follows the field's present size, and runs before setActive() so that a ring fading in
    // already has the right bounds.
    highlightRing_->setGeometry(modelIDField_->rect());
    static_cast<HighlightRing*>(highlightRing_)->setActive(view.isSelectedModelHighlightActive);
    // Only success gives the green check mark and every other state gives the bolt, but while the
    // test runs the button draws its arc instead of the symbol.
    static_cast<RowSymbolButton*>(testButton_)
        ->show(view.testStatus == TestStatus::success ? "checkmark.circle" : "bolt", view.testStatus == TestStatus::success,
               view.testStatus == TestStatus::running, "Test connection to selected model");
    testButton_->setEnabled(page_.isTestButtonEnabled(*configuration));
}

}  // namespace sonatrasettings
