/*
 * Builds the dictation settings page from four groups (remote, permission card, microphone order,
 * microphone test) and keeps them in step with the page object, which holds the rules. Clicks and
 * drops go to the page or the test section, and the widgets are filled again from what those then
 * report. Model changes lead to refresh(), while the page's own callback leads to refreshCard()
 * alone. Showing and hiding the widget starts and stops the page's permission check.
 */
#include <sonatrasettings/dictation/DictationSettingsPageWidget.h>

#include <sonatrasettings/SonatraSettingsContainerModel.h>
#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/dictation/WaveformWidget.h>

#include "DebuggerColors.h"
#include "SonatraSettingsStrings.h"
#include "ToneLabel.h"
#include "TranscriptionInputRow.h"

#include <platform/MicrophoneSource.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/InsetDivider.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SettingsLayout.h>
#include <platform/ui/ShownRefresh.h>
#include <platform/ui/TextMeasurer.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

namespace sonatrasettings {

namespace {

using platform::ui::FontSpec;
using platform::ui::Paint::roundedRect;

ToneLabel* dictationText(const std::string& text, double size, ToneLabel::Tone tone, int weight = platform::ui::regularWeight) {
    auto* label = new ToneLabel(tone, QString::fromStdString(text));
    label->setFont(platform::ui::qFont(FontSpec::system(size, weight)));
    // Wrapping lets a long translation grow downward instead of forcing the page wider.
    label->setWordWrap(true);
    return label;
}

// A group's rows without the group's own spacing, so the dividers meet them.
QWidget* tightColumn(QVBoxLayout*& layout) {
    // The column has no parent yet, so the caller must add it to a group; its layout comes back
    // through the reference parameter.
    auto* column = new QWidget;
    layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return column;
}

// The remote's row: its symbol, the virtual microphone's name and state, the battery.
class RemoteRow final : public QWidget {
public:
    struct Look {
        std::string title;
        std::string subtitle;
        std::optional<int> batteryLevel;  // none while the remote is not connected
        friend bool operator==(const Look&, const Look&) = default;
    };

    RemoteRow() {
        setObjectName("microphoneInfoRow");
        setMinimumHeight(44);
    }
    QSize sizeHint() const override { return {320, 44}; }

    void setLook(Look look) {
        // refresh() calls this at each model change, so an equal look returns early and spares a
        // repaint.
        if (look == look_) return;
        look_ = std::move(look);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& colours = palette();
        const double centreY = height() / 2.0;
        platform::ui::Icons::draw(painter, "appletvremote.gen4.fill", QRectF(16, centreY - 9, 18, 18).adjusted(1, 1, -1, -1),
                                  DebuggerColors::accent(colours), platform::ui::semiboldWeight);
        const auto& measurer = platform::ui::TextMeasurer::shared();
        const double titleHeight = measurer.lineHeight(FontSpec::system(12));
        const double subtitleHeight = measurer.lineHeight(FontSpec::system(10));
        // Title, a gap of 1 and subtitle are centred as one block. In a row 44 high with line
        // heights of 15 and 12, the block is 28 high, so the title starts at 8 and the subtitle at
        // 24.
        double y = centreY - (titleHeight + 1 + subtitleHeight) / 2;
        // The text starts at 44, clear of the symbol, which ends at 34. The 80 taken off for the
        // right side covers the margin of 16, the battery symbol's 18, its gap of 4 and up to 42
        // for the percentage.
        const QRectF text(44, y, width() - 44 - 80, titleHeight);
        painter.setFont(platform::ui::qFont(FontSpec::system(12)));
        painter.setPen(DebuggerColors::primary(colours));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(look_.title));
        y += titleHeight + 1;
        painter.setFont(platform::ui::qFont(FontSpec::system(10)));
        painter.setPen(DebuggerColors::secondary(colours));
        painter.drawText(QRectF(44, y, text.width(), subtitleHeight), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(look_.subtitle));

        const double right = width() - 16;
        // Without a level only a small grey dot is drawn where the battery would be.
        if (!look_.batteryLevel) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(platform::ui::Paint::gray(0.5));
            painter.drawEllipse(QRectF(right - 2 - 6, centreY - 3, 6, 6));
            return;
        }
        const int level = *look_.batteryLevel;
        const QString percent = QString::number(level) + QLatin1Char('%');
        const QFont levelFont = platform::ui::qFont(FontSpec::system(10, platform::ui::semiboldWeight));
        // The percentage keeps its right edge and the symbol is placed from its measured width. In
        // a row 320 wide with a text 30 wide, the text runs from 274 to 304 and the symbol from
        // 252 to 270.
        const double levelWidth = measurer.width(percent.toStdString(), FontSpec::system(10, platform::ui::semiboldWeight));
        const QColor green = DebuggerColors::green(colours);
        painter.setFont(levelFont);
        painter.setPen(green);
        painter.drawText(QRectF(right - levelWidth, centreY - 8, levelWidth, 16), Qt::AlignRight | Qt::AlignVCenter, percent);
        platform::ui::Icons::draw(painter, DictationSettingsPage::batterySymbolName(level),
                                  QRectF(right - levelWidth - 4 - 18, centreY - 9, 18, 18), green);
    }

private:
    Look look_;
};

// A round button of the microphone test, drawn by its owner.
class TestButton final : public QAbstractButton {
public:
    using Draw = std::function<void(QPainter&, const QRectF&, const QPalette&)>;
    // The drawing function runs at each paint and may read its owner's current state, so the owner
    // has to call update() when that state changes.
    TestButton(const char* name, Draw draw) : draw_(std::move(draw)) {
        setObjectName(name);
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DebuggerColors::faint(palette(), 0.05));
        painter.drawEllipse(QRectF(rect()));
        // The painter is passed on with no pen and the faint brush still set, so the function can
        // fill shapes without an outline but has to choose its own colour.
        draw_(painter, QRectF(rect()), palette());
    }

private:
    Draw draw_;
};

// The access card's body: the badge, the two texts and the grant button on a faint panel.
class PermissionCardBody final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-point inset keeps the one-point outline wholly inside the widget; on the very
        // edge its outer half would be cut off.
        const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10);
        painter.fillPath(shape, DebuggerColors::faint(palette(), 0.03));
        painter.strokePath(shape, QPen(DebuggerColors::faint(palette(), 0.06), 1));
        // makePermissionCard() leaves this area free with its margin of 16 and its spacing of 38 +
        // 12, so the two must change together.
        const QRectF badge(16, 16, 38, 38);
        painter.setPen(Qt::NoPen);
        painter.setBrush(platform::ui::Paint::orange(0.12));
        painter.drawEllipse(badge);
        const QColor orange = platform::ui::colorScheme(palette()) == platform::ui::ColorScheme::dark ? QColor(255, 159, 10) : QColor(178, 84, 0);
        // Ten points off each side of the 38-point badge leave an 18-point symbol in its middle.
        platform::ui::Icons::draw(painter, "mic.badge.plus", badge.adjusted(10, 10, -10, -10), orange, platform::ui::semiboldWeight);
    }
};

}  // namespace

// test_ is made from the model that page_ holds, so the class has to declare page_ first. The
// parameter has been moved from by then and is not to be used in the body.
DictationSettingsPageWidget::DictationSettingsPageWidget(std::unique_ptr<DictationSettingsPage> page, QWidget* parent)
    : QWidget(parent), page_(std::move(page)), test_(page_->model()) {
    setObjectName("DictationSettingsPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new platform::ui::SettingsScrollContent;
    layout->addWidget(content);
    // The order of these calls is the order on screen. Each call also creates widgets that the
    // refresh functions use without a null check, so all four must run before the first refresh().
    content->addGroup(makeRemoteGroup());
    content->addGroup(makePermissionCard());
    content->addGroup(makePriorityGroup());
    content->addGroup(makeTestGroup());
    auto* shownRefresh = new platform::ui::ShownRefresh(*this, [this] { refresh(); });
    connect(&page_->model().changes(), &platform::ui::Notifier::changed, shownRefresh, &platform::ui::ShownRefresh::request);
    // The page calls back when the card's presence or the permission changes, and both concern the
    // card alone.
    page_->setOnChange([this] { refreshCard(); });
    refresh();
}

// The callback holds a bare pointer to this widget, and page_ is destroyed only after this body
// has run, so it is cleared first to keep the page from calling into a widget half taken down.
DictationSettingsPageWidget::~DictationSettingsPageWidget() { page_->setOnChange({}); }

QWidget* DictationSettingsPageWidget::make(SonatraSettingsContainerModel& model, const std::shared_ptr<SonatraSettingsContainerState>& state) {
    // The page keeps a reference to the model, so the model has to outlive the widget made here.
    auto page = std::make_unique<DictationSettingsPage>(model, state->dragOverDeviceIDBinding(),
                                                        std::shared_ptr<platform::MicrophoneSource>(platform::MicrophoneSource::makeDefault()));
    return new DictationSettingsPageWidget(std::move(page));
}

QWidget* DictationSettingsPageWidget::makeRemoteGroup() {
    auto* group = new platform::ui::SettingsSectionGroup("Siri Remote");
    QVBoxLayout* column = nullptr;
    auto* body = tightColumn(column);
    remoteRow_ = new RemoteRow;
    column->addWidget(remoteRow_);
    column->addWidget(new platform::ui::InsetDivider(16));
    auto* note = dictationText(platform::ui::localized("Mirelune only uses audio from the Siri Remote's dedicated microphone key while it is "
                                                       "long-pressed. Other voice-input buttons and keyboard shortcuts use the Microphone "
                                                       "Priority list below."),
                               11, ToneLabel::Tone::secondary);
    // The left margin of 44 lines the note up with the title that RemoteRow paints at the same
    // offset.
    note->setContentsMargins(44, 12, 16, 12);
    column->addWidget(note);
    group->addRow(body);
    return group;
}

QWidget* DictationSettingsPageWidget::makePermissionCard() {
    // The card sits in an outer slot so that refreshCard() can limit the slot's height during the
    // animation and leave the card's own layout rules alone.
    cardSlot_ = new QWidget;
    cardSlot_->setObjectName("microphonePermissionSection");
    auto* slot = new QVBoxLayout(cardSlot_);
    slot->setContentsMargins(0, 0, 0, 0);
    card_ = new PermissionCardBody;
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // The badge is painted by the body; its 38 points and the 12 beside it stay free.
    auto* heading = new QHBoxLayout;
    heading->addSpacing(38 + 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(dictationText(localized("Transcription.MicrophonePermissionRequiredTitle"), 13, ToneLabel::Tone::primary, platform::ui::semiboldWeight));
    texts->addWidget(dictationText(localized("Transcription.MicrophonePermissionRequiredDescription"), 11, ToneLabel::Tone::secondary));
    heading->addLayout(texts, 1);
    column->addLayout(heading);
    grantButton_ = new QPushButton(QString::fromStdString(localized("Transcription.GrantMicrophonePermissionButton")));
    grantButton_->setObjectName("grantMicrophonePermission");
    grantButton_->setStyleSheet(QStringLiteral("QPushButton { background: #0066d6; color: white; border-radius: 6px; padding: 4px 12px; }"));
    // The click only starts the request; the card goes away once the page's repeated check finds
    // the access granted.
    connect(grantButton_, &QPushButton::clicked, this, [this] { page_->requestMicrophoneAccess(); });
    column->addWidget(grantButton_, 0, Qt::AlignLeft);
    slot->addWidget(card_);
    return cardSlot_;
}

QWidget* DictationSettingsPageWidget::makePriorityGroup() {
    auto* group = new platform::ui::SettingsSectionGroup(localized("Transcription.MicrophonePriorityTitle"));
    auto* body = tightColumn(rowsLayout_);
    noMicrophoneText_ = dictationText(localized("Transcription.NoMicrophoneInputFound"), 12, ToneLabel::Tone::secondary);
    noMicrophoneText_->setContentsMargins(16, 12, 16, 12);
    rowsLayout_->addWidget(noMicrophoneText_);
    // The automatic row has no place in the order, so its handlers ignore a drag over it and
    // refuse a drop.
    const TranscriptionInputRow::DropHandlers none{[](const std::string&, bool) {}, [](const std::vector<std::string>&, const std::string&) {
                                                       return false;
                                                   }};
    automaticRow_ = new TranscriptionInputRow(none);
    connect(automaticRow_, &QAbstractButton::clicked, this, [this] { page_->selectAutomaticTranscriptionInputDevice(); });
    rowsLayout_->addWidget(automaticRow_);
    automaticDivider_ = new platform::ui::InsetDivider(16);
    // refreshRows() appends the device rows at the end of this layout, so the note, the automatic
    // row and its divider have to be added now to stay above them.
    rowsLayout_->addWidget(automaticDivider_);
    group->addRow(body);
    return group;
}

QWidget* DictationSettingsPageWidget::makeTestGroup() {
    auto* group = new platform::ui::SettingsSectionGroup("Microphone Test");
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    // The state is read from test_ at each paint and not stored in the button, so refresh() needs
    // only to call update().
    recordButton_ = new TestButton("recordButton", [this](QPainter& painter, const QRectF& bounds, const QPalette& colours) {
        painter.setBrush(DebuggerColors::red(colours));
        const QPointF centre = bounds.center();
        // A rounded square 10 wide means that a press stops the recording, a disc 12 wide that it
        // starts one. The disc relies on the brush set above and on TestButton having switched the
        // pen off.
        if (test_.buttons().recordShowsStop)
            painter.fillPath(roundedRect(QRectF(centre.x() - 5, centre.y() - 5, 10, 10), 2), DebuggerColors::red(colours));
        else
            painter.drawEllipse(centre, 6, 6);
    });
    connect(recordButton_, &QAbstractButton::clicked, this, [this] { test_.pressRecord(); });
    playButton_ = new TestButton("playButton", [this](QPainter& painter, const QRectF& bounds, const QPalette& colours) {
        // Taken once, so that symbol, size and tint belong to the same state.
        const auto buttons = test_.buttons();
        const QPointF centre = bounds.center();
        // Red stands for whatever tint is neither accent nor faint.
        QColor tint = DebuggerColors::red(colours);
        if (buttons.playTint == MicrophoneTestSection::PlayTint::accent) tint = DebuggerColors::accent(colours);
        // The comma puts both assignments under the condition, so only the faint tint is made
        // transparent.
        if (buttons.playTint == MicrophoneTestSection::PlayTint::faint) tint = DebuggerColors::secondary(colours), tint.setAlphaF(0.3f);
        const double size = buttons.playShowsStop ? 10 : 12;
        platform::ui::Icons::draw(painter, buttons.playShowsStop ? "stop.fill" : "play.fill",
                                  QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size), tint);
    });
    connect(playButton_, &QAbstractButton::clicked, this, [this] { test_.pressPlay(); });
    waveform_ = new WaveformWidget;
    waveform_->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(recordButton_);
    layout->addWidget(playButton_);
    layout->addSpacing(4);
    layout->addWidget(waveform_, 1);
    layout->addSpacing(4);
    group->addRow(row);
    return group;
}

// Asks isHidden() and not isVisible(): a row counts if it has not been hidden itself, even while
// the whole page is off screen. The automatic row comes first, then the devices in their order.
std::vector<TranscriptionInputRow*> DictationSettingsPageWidget::visibleRows() const {
    std::vector<TranscriptionInputRow*> rows;
    if (!automaticRow_->isHidden()) rows.push_back(automaticRow_);
    for (auto* row : deviceRows_)
        if (!row->isHidden()) rows.push_back(row);
    return rows;
}

// Spare rows are hidden but keep their last contents, so without the isHidden() test a uid could
// lead to the row of a device no longer listed.
TranscriptionInputRow* DictationSettingsPageWidget::rowOf(const std::string& uid) const {
    for (auto* row : deviceRows_)
        if (!row->isHidden() && row->content().uid == uid) return row;
    return nullptr;
}

// The model changes at every capture snapshot, which carries the microphone list; each part is
// drawn again only when what it shows changed.
void DictationSettingsPageWidget::refresh() {
    // The battery level is passed on only while the remote is connected, because the level alone
    // falls back to 100 and would look like a real reading.
    const bool connected = page_->model().isSiriRemoteConnected();
    // The cast holds because makeRemoteGroup() puts nothing but a RemoteRow there; that class is
    // local to this source, so the member has a more general type.
    static_cast<RemoteRow*>(remoteRow_)->setLook(
        {page_->remoteTitle(), page_->remoteSubtitle(), connected ? std::optional<int>(page_->batteryLevel()) : std::nullopt});
    refreshRows();
    const auto buttons = test_.buttons();
    // Both buttons are painted from this state, so when it changes they need a repaint as well as
    // new tooltips.
    if (buttons != shownButtons_) {
        shownButtons_ = buttons;
        recordButton_->setToolTip(QString::fromStdString(platform::ui::localized(buttons.recordTooltip)));
        playButton_->setToolTip(QString::fromStdString(platform::ui::localized(buttons.playTooltip)));
        playButton_->setEnabled(buttons.playEnabled);
        recordButton_->update();
        playButton_->update();
    }
    waveform_->setView(test_.waveform());
}

// Rows are kept and given new contents rather than made again: a drop lands while the dragged
// row's own drag is still running.
void DictationSettingsPageWidget::refreshRows() {
    const auto devices = page_->orderedTranscriptionInputDevices();
    const auto dragOver = page_->dragOverDeviceID();
    // Either the note is shown or the automatic row with its divider, never both.
    noMicrophoneText_->setVisible(devices.empty());
    automaticRow_->setVisible(!devices.empty());
    automaticDivider_->setVisible(!devices.empty());
    automaticRow_->setContent({"", page_->automaticTranscriptionInputTitle(), page_->automaticTranscriptionInputSubtitle(),
                               page_->isAutoDetectingTranscriptionInputDevice(), false, false, 44});
    // Each handler acts on the page first and then fills the rows again, so the highlight or the
    // new order shows at once. They capture this widget, which owns the rows through its layouts.
    const TranscriptionInputRow::DropHandlers handlers{
        [this](const std::string& uid, bool targeted) {
            page_->setDropTargeted(uid, targeted);
            refreshRows();
        },
        [this](const std::vector<std::string>& items, const std::string& uid) {
            const bool taken = page_->drop(items, uid);
            refreshRows();
            return taken;
        }};
    // Rows are only ever added. After going from three devices to one, the second and third rows
    // stay hidden and are used again when devices return.
    while (deviceRows_.size() < devices.size()) {
        auto* row = new TranscriptionInputRow(handlers);
        const std::size_t index = deviceRows_.size();
        // A row stands for a position and not for a device, so the click looks up who holds that
        // position now; a device captured here would be wrong after the first reordering. The
        // bounds test covers a list that has shrunk since the rows were last filled.
        connect(row, &QAbstractButton::clicked, this, [this, index] {
            const auto listed = page_->orderedTranscriptionInputDevices();
            if (index < listed.size()) page_->selectTranscriptionInputDevice(listed[index]);
        });
        auto* divider = new platform::ui::InsetDivider(16);
        rowsLayout_->addWidget(row);
        rowsLayout_->addWidget(divider);
        deviceRows_.push_back(row);
        deviceDividers_.push_back(divider);
    }
    for (std::size_t i = 0; i < deviceRows_.size(); ++i) {
        const bool listed = i < devices.size();
        deviceRows_[i]->setVisible(listed);
        // A divider follows each listed row but the last: with three devices the first two show,
        // and the third stays hidden.
        deviceDividers_[i]->setVisible(listed && i + 1 < devices.size());
        if (!listed) continue;
        const auto& device = devices[i];
        // With no drag under way dragOver is empty and equals no uid, so no row is highlighted.
        deviceRows_[i]->setContent({device.uid, device.name, std::nullopt, page_->isSelected(device), dragOver == device.uid, true, 38});
    }
}

// Turns the card's presence into a height for its slot. With a card hint of 120 the full height is
// 132, so a presence of 0.5 gives 66. A spring can overshoot, and the clamp turns 1.05 into 1 and
// anything below zero into 0.
void DictationSettingsPageWidget::refreshCard() {
    const double presence = page_->permissionCardPresence();
    const int full = card_->sizeHint().height() + 12;
    // A remainder this small counts as gone, and the slot is hidden outright instead of being kept
    // at no height.
    cardSlot_->setVisible(presence > 0.001);
    cardSlot_->setMaximumHeight(static_cast<int>(std::lround(std::clamp(presence, 0.0, 1.0) * full)));
    cardSlot_->setContentsMargins(0, 0, 0, 0);
    // The 12 below the card is the same 12 added to the full height above; if only one changed,
    // the card would be squeezed or leave a gap.
    static_cast<QVBoxLayout*>(cardSlot_->layout())->setContentsMargins(0, 0, 0, 12);
}

void DictationSettingsPageWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored,
    // and the page was not hidden in the sense of hideEvent(), so there is nothing to start again.
    if (event->spontaneous()) return;
    // appear() goes first because it reads the permission again, asks for the audio routes and
    // tidies the settings, all of which the two refreshes then show.
    page_->appear();
    refresh();
    refreshCard();
}

void DictationSettingsPageWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Mirrors showEvent(): minimising the window leaves the permission check running, and only
    // hiding the page itself stops it.
    if (!event->spontaneous()) page_->disappear();
}

}  // namespace sonatrasettings
