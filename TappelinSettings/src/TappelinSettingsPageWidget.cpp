#include <tappelinsettings/TappelinSettingsPageWidget.h>

#include <tappelinsettings/TappelinSettingsModelProtocol.h>

#include "PageParts.h"

#include <keyvarn/controls/HotkeyRecorderMount.h>
#include <keyvarn/controls/KeyCaptureView.h>
#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>
#include <tappelin/ScaleContainer.h>
#include <tappelin/TappelinView.h>

#include <platform/ui/CleanSlider.h>
#include <platform/ui/DividerLine.h>
#include <platform/ui/OptionButtons.h>
#include <platform/ui/Switch.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/TextMeasurer.h>

#include <QComboBox>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tappelinsettings {
namespace {

using Page = TappelinSettingsPage;

QLabel* rowText(const std::string& text, double size, int weight, bool secondary) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setFont(platform::ui::qFont(platform::ui::FontSpec::system(size, weight)));
    label->setWordWrap(true);
    if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel* valueLabel() {
    auto* label = rowText({}, 11, platform::ui::semiboldWeight, true);
    label->setWordWrap(false);
    label->setFixedWidth(static_cast<int>(Page::valueLabelWidth));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void showValue(QLabel& label, const std::optional<std::string>& text) {
    label.setVisible(text.has_value());
    if (text) label.setText(QString::fromStdString(*text));
}

// A faint line across the page, `inset` points in from the leading edge.
QWidget* divider(double inset) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(static_cast<int>(inset), 0, 0, 0);
    layout->addWidget(platform::ui::dividerLine());
    return holder;
}

QHBoxLayout* controlRow(QWidget* owner, double spacing) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(spacing));
    return layout;
}

}  // namespace

TappelinSettingsPageWidget::TappelinSettingsPageWidget(std::unique_ptr<TappelinSettingsPage> page, keyvarn::KeyCaptureEngine::Sources sources,
                                                       QWidget* parent)
    : QWidget(parent),
      page_(std::move(page)),
      recorder_(std::make_unique<keyvarn::HotkeyRecorderMount>(*this, std::move(sources))),
      typingEntrance_(1, [this](const double& progress) {
          if (!typingSpeed_) return;
          static_cast<QGraphicsOpacityEffect*>(typingSpeed_->graphicsEffect())->setOpacity(progress);
          typingSpeed_->layout()->setContentsMargins(static_cast<int>((1 - progress) * Page::typingSliderWidth / 4), 0, 0, 0);
      }) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(previewBlock());
    layout->addWidget(divider(0));
    layout->addWidget(rowsBlock());
    layout->addStretch(1);

    connect(&page_->changes(), &platform::ui::Notifier::changed, this, [this] { refresh(); });
    connect(&page_->model().changes(), &platform::ui::Notifier::changed, this, [this] { refresh(); });
    refresh();
}

// The recorder goes before the page it reports to.
TappelinSettingsPageWidget::~TappelinSettingsPageWidget() { recorder_.reset(); }

QWidget* TappelinSettingsPageWidget::recorderView() const { return recorder_->captureView(); }

QWidget* TappelinSettingsPageWidget::previewBlock() {
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, static_cast<int>(Page::previewTopPadding), 0, static_cast<int>(Page::previewBottomPadding));
    layout->setSpacing(static_cast<int>(Page::previewPickerSpacing));

    auto& model = page_->model();
    preview_ = new tappelin::ScaleContainer([&model](double scale) { return new tappelin::TappelinView(model, true, scale); });
    preview_->setFixedSize(static_cast<int>(Page::previewWidth), static_cast<int>(Page::previewHeight));
    layout->addWidget(preview_, 0, Qt::AlignHCenter);

    auto* picker = new QWidget;
    auto* dots = controlRow(picker, Page::dotSpacing);
    dots->setContentsMargins(0, static_cast<int>(Page::pickerTopPadding), 0, 0);
    for (const auto& color : Page::haloColors) {
        auto* dot = new HaloDotButton(QColor(color.rgb), color.name, page_->haloColorName(), page_->dotScale(color.name));
        dot->setToolTip(QString::fromStdString(Page::haloColorTooltip(color.name)));
        dot->setAccessibleName(dot->toolTip());
        connect(dot, &QAbstractButton::clicked, this, [this, name = std::string(color.name)] { page_->chooseHaloColor(name); });
        dots->addWidget(dot, 0, Qt::AlignVCenter);
        dots_[color.name] = dot;
    }
    layout->addWidget(picker, 0, Qt::AlignHCenter);
    return block;
}

QWidget* TappelinSettingsPageWidget::rowsBlock() {
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, static_cast<int>(Page::rowsBottomPadding));
    layout->setSpacing(0);

    touchGlow_ = makeSwitch([this](bool on) { page_->setTouchGlow(on); });
    animations_ = makeSwitch([this](bool on) { page_->setKeyboardAnimationsEnabled(on); });
    burst_ = makeSwitch([this](bool on) { page_->setKeyPressBurst(on); });
    shortcut_ = new keyvarn::ShortcutCaptureFieldWidget(page_->shortcutField());

    const std::vector<QWidget*> rows{
        row(Page::title("Tappelin.AppearanceThemeTitle"), Page::description("Tappelin.AppearanceThemeDescription"), themeControl()),
        row(Page::title("Tappelin.ShowTouchGlowTitle"), Page::description("Tappelin.ShowTouchGlowDescription"), touchGlow_),
        row(Page::title("Tappelin.EnableAnimationsTitle"), Page::description("Tappelin.EnableAnimationsDescription"), animations_),
        row(Page::title("Tappelin.KeyboardSizeTitle"), Page::description("Tappelin.KeyboardSizeDescription"), sizeControl()),
        row(Page::title("Tappelin.TrackpadSpeedTitle"), Page::description("Tappelin.TrackpadSpeedDescription"), trackpadControl()),
        row(Page::title("Tappelin.KeyPressBurstEffectTitle"), Page::description("Tappelin.KeyPressBurstEffectDescription"), burst_),
        row(Page::title("Tappelin.ToggleShortcutTitle"), Page::description("Tappelin.ToggleShortcutDescription"), shortcut_),
        row(Page::title("Tappelin.SoundEffectsTitle"), Page::description("Tappelin.SoundEffectsDescription"), soundControl()),
        row(Page::simulateTypingTitle, Page::simulateTypingDescription, typingControl()),
    };
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (index > 0) {
            dividers_.push_back(divider(Page::dividerInset));
            layout->addWidget(dividers_.back());
        }
        layout->addWidget(rows[index]);
    }
    return block;
}

QWidget* TappelinSettingsPageWidget::row(const std::string& title, const std::string& description, QWidget* control) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    const int horizontal = static_cast<int>(Page::rowHorizontalPadding), vertical = static_cast<int>(Page::rowVerticalPadding);
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
    auto* texts = new QWidget;
    auto* lines = new QVBoxLayout(texts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(static_cast<int>(Page::rowTextSpacing));
    lines->addWidget(rowText(title, 13, platform::ui::regularWeight, false));
    lines->addWidget(rowText(description, 11, platform::ui::regularWeight, true));
    layout->addWidget(texts, 1, Qt::AlignVCenter);
    layout->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

QWidget* TappelinSettingsPageWidget::themeControl() {
    auto* control = new QWidget;
    auto* layout = controlRow(control, Page::themeButtonSpacing);
    for (const auto& option : platform::ui::themeOptions) {
        auto* button = new platform::ui::ThemeOptionButton(option.tag, option.symbol, Page::title(option.labelKey), page_->themeSelection(),
                                                           [this](const std::string& tag) { page_->chooseTheme(tag); });
        layout->addWidget(button);
        themes_[option.tag] = button;
    }
    return control;
}

QWidget* TappelinSettingsPageWidget::sizeControl() {
    sizeControl_ = new QWidget;
    auto* layout = controlRow(sizeControl_, Page::sliderRowSpacing);
    sizeLabel_ = valueLabel();
    layout->addWidget(sizeLabel_);
    refreshSizeSlider();
    return sizeControl_;
}

QWidget* TappelinSettingsPageWidget::trackpadControl() {
    auto* control = new QWidget;
    auto* layout = controlRow(control, Page::sliderRowSpacing);
    trackpadLabel_ = valueLabel();
    layout->addWidget(trackpadLabel_);
    trackpadSlider_ = new platform::ui::CleanSlider(page_->trackpadSpeedBinding(), Page::trackpadSpeedRange.first,
                                                    Page::trackpadSpeedRange.second, Page::trackpadSliderWidth);
    layout->addWidget(trackpadSlider_);
    reset_ = new SymbolButton("arrow.counterclockwise", 10);
    reset_->setToolTip(QString::fromStdString(Page::title("Tappelin.ResetTrackpadSpeedHelp")));
    reset_->setAccessibleName(reset_->toolTip());
    connect(reset_, &QAbstractButton::clicked, this, [this] { page_->resetTrackpadSpeed(); });
    layout->addWidget(reset_);
    return control;
}

QWidget* TappelinSettingsPageWidget::soundControl() {
    auto* control = new QWidget;
    auto* layout = controlRow(control, Page::toggleRowSpacing);
    soundPicker_ = new QComboBox;
    soundPicker_->setFixedWidth(static_cast<int>(Page::soundPickerWidth));
    for (const auto sound : tappelin::TappelinSounds::allCases)
        soundPicker_->addItem(QString::fromStdString(Page::soundOptionTitle(sound)), tappelin::TappelinSounds::rawValue(sound));
    connect(soundPicker_, &QComboBox::activated, this, [this](int index) {
        page_->selectKeyboardSound(tappelin::TappelinSounds::allCases.at(static_cast<std::size_t>(index)));
    });
    layout->addWidget(soundPicker_);
    sound_ = makeSwitch([this](bool on) { page_->setKeyboardSoundEffectsEnabled(on); });
    layout->addWidget(sound_);
    return control;
}

QWidget* TappelinSettingsPageWidget::typingControl() {
    auto* control = new QWidget;
    auto* layout = controlRow(control, Page::toggleRowSpacing);
    typingSpeed_ = new QWidget;
    typingSpeed_->setGraphicsEffect(new QGraphicsOpacityEffect(typingSpeed_));
    auto* speed = controlRow(typingSpeed_, Page::sliderRowSpacing);
    typingLabel_ = valueLabel();
    speed->addWidget(typingLabel_);
    typingSlider_ = new platform::ui::CleanSlider(page_->typingSpeedBinding(), Page::typingSpeedRange.first, Page::typingSpeedRange.second,
                                                   Page::typingSliderWidth);
    speed->addWidget(typingSlider_);
    typingSpeed_->setVisible(page_->showsTypingSpeed());
    layout->addWidget(typingSpeed_);
    typing_ = makeSwitch([this](bool on) { page_->setSimulateTypingEnabled(on); });
    layout->addWidget(typing_);
    return control;
}

QAbstractButton* TappelinSettingsPageWidget::makeSwitch(std::function<void(bool)> changed) {
    auto* toggle = new platform::ui::Switch;
    connect(toggle, &QAbstractButton::toggled, this, [changed = std::move(changed)](bool on) { changed(on); });
    return toggle;
}

void TappelinSettingsPageWidget::refresh() {
    for (auto& [name, dot] : dots_) dot->setCurrentName(page_->haloColorName(), page_->dotScale(name));
    for (auto& [tag, button] : themes_) button->update();
    const std::pair<QAbstractButton*, bool> switches[] = {
        {touchGlow_, page_->isTouchGlowOn()},
        {animations_, page_->isKeyboardAnimationsEnabled()},
        {burst_, page_->isKeyPressBurstOn()},
        {sound_, page_->keyboardSoundEffectsEnabled()},
        {typing_, page_->isSimulateTypingEnabled()},
    };
    for (const auto& [toggle, on] : switches) {
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(on);
    }
    refreshSizeSlider();
    showValue(*sizeLabel_, page_->keyboardSizeText());
    showValue(*trackpadLabel_, page_->trackpadSpeedText());
    trackpadSlider_->update();
    shortcut_->setField(page_->shortcutField());
    soundPicker_->setVisible(page_->showsSoundPicker());
    soundPicker_->setCurrentIndex(soundPicker_->findData(tappelin::TappelinSounds::rawValue(page_->selectedKeyboardSound())));
    refreshTypingSpeed();
    refreshRecorder();
}

// The slider's range is the model's, read at every drawing; while the model's bounds make no
// range the slider stays, disabled.
void TappelinSettingsPageWidget::refreshSizeSlider() {
    const auto range = page_->keyboardSizeRange();
    if (sizeSlider_ && range == sizeSliderRange_) {
        sizeSlider_->update();
        return;
    }
    sizeSliderRange_ = range;
    auto* slider = range ? new platform::ui::CleanSlider(page_->keyboardWidthBinding(), range->first, range->second, Page::sizeSliderWidth)
                         : new platform::ui::CleanSlider(platform::ui::Binding<double>::constant(0), 0, 1, Page::sizeSliderWidth);
    slider->setEnabled(range.has_value());
    if (sizeSlider_) {
        delete sizeControl_->layout()->replaceWidget(sizeSlider_, slider);  // the old slider's layout item is ours
        sizeSlider_->deleteLater();
    } else {
        sizeControl_->layout()->addWidget(slider);
    }
    sizeSlider_ = slider;
}

void TappelinSettingsPageWidget::refreshTypingSpeed() {
    const bool shows = page_->showsTypingSpeed();
    showValue(*typingLabel_, page_->typingSpeedText());
    typingSlider_->update();
    if (shows == typingSpeed_->isVisibleTo(typingSpeed_->parentWidget())) return;
    typingSpeed_->setVisible(shows);
    if (shows) {
        typingEntrance_.set(0);
        typingEntrance_.animate(1, platform::ui::Animation::easeInOut());
    }
}

// The recorder lives exactly while the page records; its zero-size view takes the keys.
void TappelinSettingsPageWidget::refreshRecorder() {
    recorder_->update({.isRecording = page_->recordingBinding(),
                       .capture = [this](const keyvarn::ShortcutKey& shortcut) { page_->captureShortcut(shortcut); },
                       .cancel = [this] { page_->cancelCapture(); }});
}

}  // namespace tappelinsettings
