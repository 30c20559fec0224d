/*
 * Builds the scrolling overlay settings page and keeps its controls in step with the model. The
 * constructor creates the preview and the rows from the tables in OverlaySettingsPage and files
 * the controls under their row names. A user's change goes through a binding into the model; the
 * model's change signal then leads back to refresh(), which updates the preview and the controls.
 * Controls therefore do not update one another directly.
 */
#include <sonatrasettings/overlay/OverlaySettingsPageWidget.h>

#include <sonatrasettings/OverlaySettingsModelProtocol.h>
#include <sonatrasettings/SonatraSettingsContainerModel.h>
#include <sonatrasettings/overlay/FontPickerWidget.h>
#include <sonatrasettings/overlay/OverlayScreenPreview.h>

#include "SonatraSettingsStrings.h"
#include "ToneLabel.h"

#include <platform/ui/Appearance.h>
#include <platform/ui/CleanSlider.h>
#include <platform/ui/InsetDivider.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/OptionButtons.h>
#include <platform/ui/ShownRefresh.h>
#include <platform/ui/Switch.h>
#include <platform/ui/TextMeasurer.h>

#include <QHBoxLayout>
#include <QScrollArea>
#include <QSignalBlocker>

namespace sonatrasettings {

namespace {

using platform::ui::FontSpec;

ToneLabel* overlayText(const std::string& text, double size, ToneLabel::Tone tone) {
    auto* label = new ToneLabel(tone, QString::fromStdString(text));
    label->setFont(platform::ui::qFont(FontSpec::system(size)));
    label->setWordWrap(true);
    return label;
}

// Chooses between the two string lookups: this module's own for keys, the platform's for texts
// written out in English.
std::string rowText(const char* text, bool localizedText) { return localizedText ? localized(text) : platform::ui::localized(text); }

}  // namespace

OverlaySettingsPageWidget::OverlaySettingsPageWidget(OverlaySettingsModelProtocol& model, QWidget* parent) : QWidget(parent), page_(model) {
    setObjectName("OverlaySettingsPage");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 28);
    column->setSpacing(0);

    preview_ = new OverlayScreenPreview;
    column->addSpacing(32);
    column->addWidget(preview_, 0, Qt::AlignHCenter);
    column->addSpacing(28);
    column->addWidget(new platform::ui::InsetDivider(0));

    // Each row but the first draws its own divider above itself; the first already has the
    // full-width one under the preview.
    const auto addRow = [&](QWidget* row, bool first) {
        if (!first) column->addWidget(new platform::ui::InsetDivider(18));
        column->addWidget(row);
    };

    auto* styles = new QWidget;
    auto* styleRow = new QHBoxLayout(styles);
    styleRow->setContentsMargins(0, 0, 0, 0);
    styleRow->setSpacing(20);
    for (const auto& option : OverlaySettingsPage::styleOptions) {
        auto* button = new platform::ui::SettingsOptionButton(option.rawValue, option.symbol, localized(option.titleKey), page_.styleSelection());
        button->setObjectName(QString::fromStdString(std::string("style:") + option.rawValue));
        styleButtons_.push_back(button);
        styleRow->addWidget(button);
    }
    addRow(settingRow("overlayStyleRow", localized("Overlay.StyleTitle"), localized("Overlay.StyleDescription"), styles), true);

    const auto switchRow = [&](const OverlaySettingsPage::SwitchRow& row) {
        auto* toggle = new platform::ui::Switch;
        toggle->setObjectName(QString::fromStdString(std::string("switch:") + row.name));
        toggle->setAccessibleName(QString::fromStdString(rowText(row.title, row.localizedTexts)));
        const auto binding = page_.switchBinding(row);
        // The binding is captured by value, because the local one is gone by the time the user
        // flips the switch.
        connect(toggle, &QAbstractButton::toggled, this, [binding](bool on) { binding.set(on); });
        // The name is the key by which refresh() finds the switch again, so row names must be
        // unique.
        switches_[row.name] = toggle;
        return settingRow(row.name, rowText(row.title, row.localizedTexts), rowText(row.description, row.localizedTexts), toggle);
    };
    const auto& switchRows = OverlaySettingsPage::switchRows();
    // The first two switches go above the font picker and sliders, and the loop after the sliders
    // starts at index 2 to add the others. Reordering the table moves rows across that divide.
    addRow(switchRow(switchRows[0]), false);
    addRow(switchRow(switchRows[1]), false);

    auto* picker = new FontPickerWidget(platform::ui::localized(OverlaySettingsPage::fontFamilyLabel), page_.fontSelection());
    fontPicker_ = picker;
    addRow(picker, false);

    for (const auto& row : OverlaySettingsPage::sliderRows()) {
        auto* control = new QWidget;
        auto* controlRow = new QHBoxLayout(control);
        controlRow->setContentsMargins(0, 0, 0, 0);
        controlRow->setSpacing(8);
        auto* slider = new platform::ui::CleanSlider(page_.sliderBinding(row), row.minimum, row.maximum, 140);
        slider->setObjectName(QString::fromStdString(std::string("slider:") + row.name));
        auto* label = new ToneLabel(ToneLabel::Tone::primary);
        label->setObjectName(QString::fromStdString(std::string("sliderLabel:") + row.name));
        label->setFont(platform::ui::qFont({"System", 13, platform::ui::regularWeight, true}));
        // A fixed width with right alignment keeps the slider from shifting when the number of
        // digits changes.
        label->setFixedWidth(64);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        controlRow->addWidget(slider);
        controlRow->addWidget(label);
        sliders_[row.name] = slider;
        sliderLabels_[row.name] = label;
        addRow(settingRow(row.name, platform::ui::localized(row.title), platform::ui::localized(row.description), control), false);
    }
    for (std::size_t i = 2; i < switchRows.size(); ++i) addRow(switchRow(switchRows[i]), false);
    column->addStretch();

    auto* shownRefresh = new platform::ui::ShownRefresh(*this, [this] { refresh(); });
    // Model changes reach refresh() through the ShownRefresh object rather than by a direct
    // connection.
    connect(&model.changes(), &platform::ui::Notifier::changed, shownRefresh, &platform::ui::ShownRefresh::request);
    // The controls were built without their current values, so this first call fills them in. It
    // must come after all rows exist, because refresh() looks them up with at(), which throws for
    // an absent name.
    refresh();
}

OverlaySettingsPageWidget::~OverlaySettingsPageWidget() = default;

QWidget* OverlaySettingsPageWidget::make(SonatraSettingsContainerModel& model, const std::shared_ptr<SonatraSettingsContainerState>&) {
    // The page is returned without a parent, so the caller has to give it one or delete it.
    return new OverlaySettingsPageWidget(model);
}

// Adding the control to the layout hands it to the row, which deletes it along with itself. The
// texts have the only stretch, so they take the spare width and the control stays at the right.
QWidget* OverlaySettingsPageWidget::settingRow(const char* name, const std::string& title, const std::string& description, QWidget* control) {
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(18, 10, 18, 10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(overlayText(title, 13, ToneLabel::Tone::primary));
    texts->addWidget(overlayText(description, 11, ToneLabel::Tone::secondary));
    layout->addLayout(texts, 1);
    layout->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

// The model changes for much more than the nine values (every capture snapshot); only theirs
// are drawn again.
void OverlaySettingsPageWidget::refresh() {
    // One snapshot serves the comparison, the preview, the switches and the slider labels, so
    // these agree with one another.
    const OverlayAppearance appearance = page_.model().overlayAppearance();
    if (appearance == shown_) return;
    shown_ = appearance;
    preview_->setInputs(OverlaySettingsPage::previewInputs(appearance));
    // The style buttons hold a binding to the model instead of a copy of the style, so they are
    // only asked to repaint.
    for (auto* button : styleButtons_) button->update();
    for (const auto& row : OverlaySettingsPage::switchRows()) {
        QAbstractButton* toggle = switches_.at(row.name);
        // Without the blocker, setChecked would emit toggled and the connected function would
        // write the value straight back to the model. It ends with each turn of the loop, so later
        // clicks by the user still get through.
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(appearance.*row.value);
        toggle->update();
    }
    for (const auto& row : OverlaySettingsPage::sliderRows()) {
        // The slider is repainted and reads its value through its binding, whereas the label is
        // plain text and has to be set.
        sliders_.at(row.name)->update();
        sliderLabels_.at(row.name)->setText(QString::fromStdString(OverlaySettingsPage::fontSizeLabel(appearance.*row.value)));
    }
    fontPicker_->refresh();
}

}  // namespace sonatrasettings
