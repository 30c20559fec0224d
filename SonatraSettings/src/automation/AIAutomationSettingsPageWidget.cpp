/*
 * Draws the automation page and keeps it in step with its page object. Controls write through the
 * page's bindings; the model's change notices and the page's onChange then lead back to refresh().
 * There each group is either updated in place or rebuilt, depending on whether a short text
 * describing its shape has changed. Showing and hiding the widget drive the page's appear and
 * disappear.
 */
#include <sonatrasettings/automation/AIAutomationSettingsPageWidget.h>

#include <sonatrasettings/AutoSizingPromptTextEditor.h>
#include <sonatrasettings/AvailableAIModels.h>
#include <sonatrasettings/SonatraSettingsContainerModel.h>
#include <sonatrasettings/aiproviders/AIProviderLogoView.h>

#include "../SonatraSettingsStrings.h"
#include "../ToneLabel.h"
#include "../history/SegmentedPicker.h"

#include <keelbase/settings/SonatraSettings.h>
#include <keyvarn/controls/HotkeyRecorderMount.h>
#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>
#include <scoutlane/ModelPickerField.h>
#include <scoutlane/ModelPickerFieldWidget.h>

#include <platform/Scheduler.h>
#include <platform/UserDefaults.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/QtWorkspace.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/SettingsLayout.h>
#include <platform/ui/ShownRefresh.h>
#include <platform/ui/Switch.h>

#include <QComboBox>
#include <QFontDatabase>
#include <QPainterPath>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace sonatrasettings {

namespace {

using AutomationPage = AIAutomationSettingsPage;
using AutomationRow = AIAutomationSettingsPage::Row;

// Pixel sizes are whole numbers, so a fraction is cut off: 12.5 becomes 12.
QFont automationFont(double size, int weight = QFont::Normal) {
    QFont font;
    font.setPixelSize(static_cast<int>(size));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// Text in the page's primary or secondary colour, following the palette of the window it is in.
QLabel* automationText(const std::string& text, double size, bool secondary, int weight = QFont::Normal) {
    auto* label = new ToneLabel(secondary ? ToneLabel::Tone::secondary : ToneLabel::Tone::primary, QString::fromStdString(text));
    label->setFont(automationFont(size, weight));
    label->setWordWrap(true);
    return label;
}

// A kit symbol in the secondary colour, centred in the row icon's frame.
class AutomationRowIcon final : public QWidget {
public:
    explicit AutomationRowIcon(std::string symbol) : symbol_(std::move(symbol)) {
        // The fixed frame keeps the titles of all rows in line, whatever the width of the symbol.
        setFixedSize(static_cast<int>(AutomationPage::settingsRowIconFrameWidth), static_cast<int>(AutomationPage::settingsRowIconFrameHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half of the space left over goes on each side: in a widget 25 wide the symbol starts at
        // (25 - 15) / 2 = 5.
        const QRectF box((width() - 15) / 2.0, (height() - 15) / 2.0, 15, 15);
        platform::ui::Icons::draw(painter, symbol_, box, platform::ui::SemanticColors::secondary(*this), platform::ui::mediumWeight);
    }

private:
    std::string symbol_;
};

QWidget* automationRowIcon(const std::string& symbol) { return new AutomationRowIcon(symbol); }

// A rounded rectangle of the primary colour at a low opacity behind its content, stroked
// inside its edge when given a stroke opacity.
class AutomationTintedBox final : public QWidget {
public:
    AutomationTintedBox(double opacity, double radius, double strokeOpacity = 0)
        : opacity_(opacity), radius_(radius), strokeOpacity_(strokeOpacity) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), radius_, radius_);
        painter.fillPath(path, platform::ui::SemanticColors::primary(*this, opacity_));
        if (strokeOpacity_ <= 0) return;
        QPainterPath inner;
        // The pen is 0.8 wide and centred on its path. Moving the path in by half of that, 0.4,
        // keeps the whole stroke inside the widget, where it would otherwise be clipped.
        inner.addRoundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), radius_, radius_);
        painter.strokePath(inner, QPen(platform::ui::SemanticColors::primary(*this, strokeOpacity_), 0.8));
    }

private:
    double opacity_;
    double radius_;
    double strokeOpacity_;
};

// Icon, title over description, then the trailing control at the right edge.
QWidget* automationOptionRow(const AutomationPage::OptionRowTexts& texts, QWidget* trailing) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(12);
    line->addWidget(automationRowIcon(texts.icon));
    auto* stack = new QVBoxLayout;
    stack->setSpacing(2);
    stack->addWidget(automationText(texts.title, 13, false));
    // An empty description adds no label, so no blank second line makes the row taller.
    if (!texts.description.empty()) stack->addWidget(automationText(texts.description, 11, true));
    line->addLayout(stack, 1);
    // A row without a control, such as data routing, passes null here.
    if (trailing) line->addWidget(trailing, 0, Qt::AlignVCenter | Qt::AlignRight);
    return row;
}

// The left margin equals that of the option rows, so the line starts below their icons and runs to
// the right edge.
QWidget* automationDivider() {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(16, 0, 0, 0);
    auto* rule = new AutomationTintedBox(0.1, 0);
    rule->setFixedHeight(1);
    line->addWidget(rule);
    return holder;
}

// A switch that writes through its binding when clicked and shows what the binding reads.
platform::ui::Switch* automationSwitch(platform::ui::Binding<bool> binding) {
    auto* toggle = new platform::ui::Switch;
    toggle->setChecked(binding.get());
    // The signal used is sent for clicks but not for setChecked, so showing a stored value does
    // not write it back. The binding is copied into the handler, which lives as long as the
    // switch.
    QObject::connect(toggle, &QAbstractButton::clicked, toggle, [binding](bool checked) { binding.set(checked); });
    return toggle;
}

QColor toneColor(AutomationPage::BadgeTone tone, double opacity) {
    switch (tone) {
    case AutomationPage::BadgeTone::orange: return platform::ui::Paint::orange(opacity);
    case AutomationPage::BadgeTone::red: return platform::ui::Paint::red(opacity);
    case AutomationPage::BadgeTone::gray: break;
    }
    return platform::ui::Paint::gray(opacity);
}

// A capsule tinted in the status colour holding a dot and the status title.
class AutomationStatusBadge final : public QWidget {
public:
    AutomationStatusBadge(AutomationPage::BadgeTone tone, const std::string& title) : tone_(tone) {
        auto* line = new QHBoxLayout(this);
        // The left margin leaves room for the dot that paintEvent draws: 8 padding + 7 dot + 5 gap
        // = 20. A change to the dot's place or size must be made in both.
        line->setContentsMargins(8 + 7 + 5, 4, 8, 4);
        line->addWidget(automationText(title, 11, false, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(platform::ui::Paint::capsule(QRectF(rect())), toneColor(tone_, 0.12));
        painter.setPen(Qt::NoPen);
        painter.setBrush(toneColor(tone_, 1));
        // Half of the diameter of 7 is taken off the middle height, which centres the dot: at
        // height 22 it starts at 11 - 3.5 = 7.5.
        painter.drawEllipse(QRectF(8, height() / 2.0 - 3.5, 7, 7));
    }

private:
    AutomationPage::BadgeTone tone_;
};

QPushButton* automationButton(const std::string& title) {
    auto* button = new QPushButton(QString::fromStdString(title));
    button->setFont(automationFont(11));
    return button;
}

// Each item carries its enumerator as a number, so reading and selecting depend on that value and
// not on the item's place or its translated label.
template <class Value>
void fillCombo(QComboBox* combo, const std::vector<Value>& values, const std::function<std::string(Value)>& label) {
    for (const auto value : values) combo->addItem(QString::fromStdString(label(value)), static_cast<int>(value));
    combo->setFixedWidth(static_cast<int>(AutomationPage::automationSettingsControlWidth));
}

// Listens to activated, which is sent for a user's choice only; a selection set by the code does
// not write to the settings.
template <class Value>
void connectCombo(QComboBox* combo, platform::ui::Binding<Value> binding) {
    QObject::connect(combo, &QComboBox::activated, combo,
                     [combo, binding](int index) { binding.set(static_cast<Value>(combo->itemData(index).toInt())); });
}

// A value not in the list gives index -1, which leaves the box with nothing selected. Signals are
// blocked during the change, so no listener takes it for a choice.
void selectValue(QComboBox* combo, int value) {
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(combo->findData(value));
}

}  // namespace

// Builds the fixed frame once: the banner, one group per configurable method and the script group.
// The groups stay for the widget's life, and only the bodies inside them are replaced later. The
// change handlers are connected after everything is built, because refresh() uses all of the
// parts.
AIAutomationSettingsPageWidget::AIAutomationSettingsPageWidget(std::unique_ptr<AIAutomationSettingsPage> page,
                                                               platform::UserDefaults& defaults,
                                                               keyvarn::KeyCaptureEngine::Sources sources, QWidget* parent)
    : QWidget(parent), page_(std::move(page)),
      defaults_(defaults),
      recorder_(std::make_unique<keyvarn::HotkeyRecorderMount>(*this, std::move(sources))) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new platform::ui::SettingsScrollContent;
    outer->addWidget(scroll);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(16);
    scroll->addGroup(content);

    banner_ = new AutomationTintedBox(0.05, 10);
    auto* bannerLine = new QHBoxLayout(banner_);
    bannerLine->setContentsMargins(12, 12, 12, 12);
    bannerLine->setSpacing(10);
    bannerLine->addWidget(automationRowIcon("lock.shield.fill"), 0, Qt::AlignTop);
    bannerLine->addWidget(automationText(AutomationPage::fullPrivacyAutomationBannerText(), 12, true), 1);
    column_->addWidget(banner_);

    for (const auto method : keelbase::configurableMethods()) {
        auto& part = methods_[method];
        part.group = new platform::ui::SettingsSectionGroup(AutomationPage::sectionTitle(method));
        // Each group gets its effect here, and refreshLock relies on it being there. The group
        // owns the effect.
        part.group->setGraphicsEffect(new QGraphicsOpacityEffect(part.group));
        column_->addWidget(part.group);
        buildMethod(method, part);
    }
    scriptGroup_ = new platform::ui::SettingsSectionGroup(AutomationPage::scriptOptionsTitle());
    scriptGroup_->setGraphicsEffect(new QGraphicsOpacityEffect(scriptGroup_));
    column_->addWidget(scriptGroup_);
    buildScriptOptions();
    column_->addStretch(1);

    auto* shownRefresh = new platform::ui::ShownRefresh(*this, [this] {
        // Model notices that touch neither the settings nor a tool status end here without a
        // redraw.
        if (page_->takeModelChange()) refresh();
    });
    connect(&page_->model().changes(), &platform::ui::Notifier::changed, shownRefresh, &platform::ui::ShownRefresh::request);
    // Privacy and recording changes are not part of the model snapshot, so this path redraws
    // without asking takeModelChange.
    page_->onChange = [this] { refresh(); };
    // Takes the present state as already shown, since refresh() follows at once; the result is not
    // needed.
    page_->takeModelChange();
    refresh();
}

AIAutomationSettingsPageWidget::~AIAutomationSettingsPageWidget() {
    // Detached first, so that nothing the page does during the teardown can call refresh() on a
    // widget being destroyed. The recorder goes next, while the page its callbacks use still
    // exists.
    page_->onChange = nullptr;
    recorder_.reset();
}

keyvarn::KeyCaptureView* AIAutomationSettingsPageWidget::captureView() const { return recorder_->captureView(); }

// Creates the page for the given settings model with the system's key sources. The list of
// available models is taken once, here. The widget has no parent yet, so the caller has to place
// it or delete it.
QWidget* AIAutomationSettingsPageWidget::make(SonatraSettingsContainerModel& model, const std::shared_ptr<SonatraSettingsContainerState>&) {
    auto& defaults = platform::UserDefaults::standard();
    auto page = std::make_unique<AIAutomationSettingsPage>(model, allAvailableAIModels(model.sonatraSettings()), defaults,
                                                           platform::ui::workspace());
    return new AIAutomationSettingsPageWidget(std::move(page), defaults, keyvarn::KeyCaptureEngine::Sources::system());
}

platform::ui::SettingsSectionGroup* AIAutomationSettingsPageWidget::group(Method method) const { return part(method).group; }

// auto_ has no part of its own looked up and is treated as computer use, as in the page's texts. A
// method without a group makes at() throw.
const AIAutomationSettingsPageWidget::MethodPart& AIAutomationSettingsPageWidget::part(Method method) const {
    return methods_.at(method == Method::auto_ ? Method::computerUse : method);
}

// May run many times in the widget's life; appear() replaces an earlier check that is still
// waiting.
void AIAutomationSettingsPageWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    page_->appear();
}

void AIAutomationSettingsPageWidget::hideEvent(QHideEvent* event) {
    // Cancels the waiting dependency check, so a hidden page does not start one.
    page_->disappear();
    QWidget::hideEvent(event);
}

// Rebuilds only the groups whose rows or fixed content have changed. The others keep their
// widgets, so typing in the prompt editor does not lose the focus or the cursor to a rebuild.
void AIAutomationSettingsPageWidget::refresh() {
    refreshLock();
    for (auto& [method, part] : methods_) {
        if (shapeOf(method) != part.shape)
            buildMethod(method, part);
        else
            refreshMethod(method, part);
    }
    // The number of elements is enough as a shape: 6 without the terminal row and 8 with it.
    const std::string scriptShape = std::to_string(page_->scriptOptionsSection().size());
    if (scriptShape != scriptShape_)
        buildScriptOptions();
    else
        refreshScriptOptions();
    refreshRecorder();
}

// Full privacy mode shows the banner, and disables and dims every group below it. Both are set on
// each call, so leaving the mode restores full opacity.
void AIAutomationSettingsPageWidget::refreshLock() {
    const bool locked = page_->isFullPrivacyModeEnabled();
    banner_->setVisible(locked);
    std::vector<QWidget*> blocks{scriptGroup_};
    for (const auto& [method, part] : methods_) blocks.push_back(part.group);
    for (auto* block : blocks) {
        block->setEnabled(!locked);
        // The cast is unchecked: a block added to this list must have been given an opacity effect
        // in the constructor.
        static_cast<QGraphicsOpacityEffect*>(block->graphicsEffect())->setOpacity(locked ? AutomationPage::lockedOpacity : 1);
    }
}

// What decides a group's rows: the panel's status, or the picker's model.
std::string AIAutomationSettingsPageWidget::shapeOf(Method method) const {
    // While the panel is shown, a new readiness or error message changes the text and so rebuilds
    // the panel, whose labels are not updated in place.
    if (page_->showsDependencyPanel(method)) {
        const auto status = page_->dependencyStatus(method);
        return "panel:" + std::string(base::rawValue(status.readiness)) + ":" + status.lastError.value_or("-");
    }
    // The picker takes its model and provider when it is created, so a new choice has to rebuild
    // the rows. Model x from provider A gives "rows:x:A"; no model and no default give "rows::-".
    return "rows:" + page_->modelPickerDisplayText(method) + ":" + page_->modelPickerProviderID(method).value_or("-");
}

// Replaces the group's body with rows for the current state and records the shape they were built
// for.
void AIAutomationSettingsPageWidget::buildMethod(Method method, MethodPart& part) {
    if (part.body) {
        // A rebuild can start from a signal of a control inside the old body, such as the model
        // picker, so that body is hidden now and deleted once control is back in the event loop.
        part.body->hide();
        part.body->deleteLater();
    }
    auto* group = part.group;
    // Clearing the whole part sets its control pointers back to null, so refreshMethod cannot
    // reach controls of the old body. The group is saved first because it outlives the body.
    part = MethodPart{};
    part.group = group;
    part.shape = shapeOf(method);
    part.body = new QWidget;
    auto* stack = new QVBoxLayout(part.body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    const auto rows = page_->automationSection(method);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Dividers go between rows only: 5 rows get 4, and a single row none.
        if (i > 0) {
            stack->addWidget(automationDivider());
            ++part.dividers;
        }
        auto* row = makeRow(method, rows[i], part);
        part.rows.push_back(row);
        stack->addWidget(row);
    }
    group->addRow(part.body);
}

// Creates the row and notes its control in the part, where refreshMethod finds it. Controls of
// rows that are not made stay null.
QWidget* AIAutomationSettingsPageWidget::makeRow(Method method, AutomationRow row, MethodPart& part) {
    switch (row) {
    case AutomationRow::enabled:
        part.enabled = automationSwitch(page_->enabledBinding(method));
        return automationOptionRow(AutomationPage::enabledRowTexts(), part.enabled);
    case AutomationRow::dependencyPanel: return makePanel(method, part);
    case AutomationRow::modelPicker: return makeModelPicker(method, part);
    case AutomationRow::shortcut: return makeShortcutRow(method, part);
    case AutomationRow::promptEditor: return makePromptRow(method, part);
    case AutomationRow::confirmation:
        part.confirmation = automationSwitch(page_->confirmationBinding(method));
        return automationOptionRow(AutomationPage::rowTexts(row), part.confirmation);
    case AutomationRow::activateNewTabs:
        part.activateTabs = automationSwitch(page_->browserUseActivateNewTabsBinding());
        return automationOptionRow(AutomationPage::rowTexts(row), part.activateTabs);
    case AutomationRow::closeTabsAfterRun: break;
    }
    part.closeTabs = automationSwitch(page_->browserUseCloseTabsOnFinishBinding());
    return automationOptionRow(AutomationPage::rowTexts(row), part.closeTabs);
}

// Builds the panel from one reading of the status, so badge, texts, button and commands agree with
// each other. A later status gets a new panel.
QWidget* AIAutomationSettingsPageWidget::makePanel(Method method, MethodPart& part) {
    const auto status = page_->dependencyStatus(method);
    auto* panel = new QWidget;
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(16, 10, 16, 10);
    stack->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new AutomationStatusBadge(AutomationPage::statusTone(status.readiness), AutomationPage::statusTitle(status.readiness)));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    part.statusTitle = automationText(AutomationPage::statusTitle(status.readiness), 12, false, QFont::Medium);
    part.statusSubtitle = automationText(AutomationPage::statusSubtitle(status, method), 11, true);
    // Caps the subtitle at two lines, so a long error message cannot stretch the panel.
    part.statusSubtitle->setMaximumHeight(part.statusSubtitle->fontMetrics().lineSpacing() * 2);
    texts->addWidget(part.statusTitle);
    texts->addWidget(part.statusSubtitle);
    header->addLayout(texts, 1);
    // Some states have no action; part.action then stays null and only the recheck button is
    // shown.
    if (const auto action = AutomationPage::dependencyActionTitle(method, status)) {
        part.action = automationButton(*action);
        connect(part.action, &QAbstractButton::clicked, this, [this, method] { page_->openInstaller(method); });
        header->addWidget(part.action);
    }
    part.recheck = automationButton(AutomationPage::recheckTitle());
    connect(part.recheck, &QAbstractButton::clicked, this, [this, method] { page_->recheck(method); });
    header->addWidget(part.recheck);
    stack->addLayout(header);

    auto* box = new AutomationTintedBox(0.04, 7);
    auto* boxLine = new QVBoxLayout(box);
    boxLine->setContentsMargins(8, 8, 8, 8);
    part.commands = new ToneLabel(ToneLabel::Tone::primary, QString::fromStdString(AutomationPage::dependencyCommands(method, status)));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(11);
    part.commands->setFont(fixed);
    // Plain text shows the commands literally; with automatic detection, characters that look like
    // markup could be interpreted.
    part.commands->setTextFormat(Qt::PlainText);
    // Labels are not selectable by default; this lets the user mark the commands and copy them.
    part.commands->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    boxLine->addWidget(part.commands);
    stack->addWidget(box);
    part.panel = panel;
    return panel;
}

QWidget* AIAutomationSettingsPageWidget::makeModelPicker(Method method, MethodPart& part) {
    // The picker gets two ways to write: the binding passes an id, for which the page finds the
    // provider, while the callback passes a whole model reference and keeps its provider.
    scoutlane::ModelPickerField field(page_->modelPickerDisplayText(method), "Prompt Default", 150, 340, page_->modelPickerProviderID(method),
                                      page_->availableAIModels(), page_->providerScopes(), page_->selectedModelIDBinding(method),
                                      [this, method](const keelbase::AIModelReference& model) { page_->updateSelectedModel(model, method); });
    const auto icon = [this](const std::string& providerID) -> QWidget* {
        // The reference is first turned into the provider id used for the logo, which is looked up
        // when the icon is made.
        return new AIProviderLogoView({page_->logoProviderID(providerID), 20, 1.0});
    };
    part.picker = new scoutlane::ModelPickerFieldWidget(std::move(field), icon, defaults_, platform::Scheduler::shared());
    return automationOptionRow(AutomationPage::rowTexts(AutomationRow::modelPicker), part.picker);
}

QWidget* AIAutomationSettingsPageWidget::makeShortcutRow(Method method, MethodPart& part) {
    part.shortcut = new keyvarn::ShortcutCaptureFieldWidget(page_->shortcutField(method));
    auto* column = new QWidget;
    // The fixed column with a stretch in front keeps the field at the right edge, even if its own
    // width changes with its state.
    column->setFixedWidth(static_cast<int>(AutomationPage::automationSettingsControlColumnWidth));
    auto* line = new QHBoxLayout(column);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    line->addWidget(part.shortcut);
    return automationOptionRow(AutomationPage::rowTexts(AutomationRow::shortcut), column);
}

// The editor writes every edit; the page puts the built-in prompt back for a blank one, and the
// editor takes it at the next refresh.
QWidget* AIAutomationSettingsPageWidget::makePromptRow(Method method, MethodPart& part) {
    auto* row = new QWidget;
    auto* stack = new QVBoxLayout(row);
    stack->setContentsMargins(16, 10, 16, 10);
    stack->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(automationRowIcon("text.alignleft"));
    header->addWidget(automationText(AutomationPage::rowTexts(AutomationRow::promptEditor).title, 13, false), 1);
    part.restore = automationButton(localized("Restore Default"));
    connect(part.restore, &QAbstractButton::clicked, this, [this, method] { page_->restoreDefaultPrompt(method); });
    header->addWidget(part.restore);
    stack->addLayout(header);
    auto* editorLine = new QHBoxLayout;
    editorLine->setSpacing(12);
    // Moves the editor past the width of the icon, so that it sits below the title and not below
    // the icon.
    editorLine->addSpacing(static_cast<int>(AutomationPage::settingsRowIconFrameWidth));
    // The two functions form the editor's binding: the first supplies the stored prompt, the
    // second stores an edit.
    part.prompt = new AutoSizingPromptTextEditor(
        {[this, method] { return page_->promptText(method); }, [this, method](const std::string& text) { page_->setPromptText(method, text); }});
    auto* frame = new AutomationTintedBox(0.04, 7, 0.08);
    auto* frameLine = new QVBoxLayout(frame);
    frameLine->setContentsMargins(8, 8, 8, 8);
    frameLine->addWidget(part.prompt);
    editorLine->addWidget(frame, 1);
    stack->addLayout(editorLine);
    return row;
}

// Brings existing controls up to date without recreating them. The model picker is missing here
// because a new model changes the shape and leads to buildMethod.
void AIAutomationSettingsPageWidget::refreshMethod(Method method, MethodPart& part) {
    const auto section = page_->section(method);
    const auto check = [](QAbstractButton* toggle, bool value) {
        // The pointer is null for a switch this method does not show: script automation has a
        // confirmation switch but no tab switches.
        if (!toggle || toggle->isChecked() == value) return;
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(value);
    };
    check(part.enabled, section.isEnabled);
    check(part.confirmation, section.requiresConfirmation);
    check(part.activateTabs, section.activatesNewBrowserTabs);
    check(part.closeTabs, section.closesBrowserTabsOnFinish);
    // The whole field is replaced, since its shortcut, recording and confirmation states can all
    // have changed.
    if (part.shortcut) part.shortcut->setField(page_->shortcutField(method));
    if (part.prompt) part.prompt->refresh();
}

// Recreates the script rows for the current presentation and notes the shape they were built for.
void AIAutomationSettingsPageWidget::buildScriptOptions() {
    using Element = AutomationPage::ScriptOptionElement;
    // Choosing another presentation rebuilds the body that holds the picker just clicked, so
    // deletion has to wait until its handler has returned.
    if (scriptBody_) {
        scriptBody_->hide();
        scriptBody_->deleteLater();
    }
    presentation_ = nullptr;
    // The terminal row may be left out this time, and a pointer left over would lead
    // refreshScriptOptions to a deleted box. The working directory and environment boxes need no
    // reset, as both rows are in every list.
    terminal_ = nullptr;
    scriptShape_ = std::to_string(page_->scriptOptionsSection().size());
    scriptBody_ = new QWidget;
    auto* stack = new QVBoxLayout(scriptBody_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    const auto options = page_->scriptOptions();
    for (const auto element : page_->scriptOptionsSection()) {
        QWidget* control = nullptr;
        switch (element) {
        // A divider is added directly and skips the option row made at the end of the loop.
        case Element::divider: stack->addWidget(automationDivider()); continue;
        case Element::dataRouting: break;
        case Element::presentation: {
            using keelbase::AutomationExecutionPresentation;
            // The place in this list is the segment's index: 0 is overlay and 1 is terminal.
            // refreshScriptOptions uses the same numbers, so a new order must be changed there
            // too.
            const std::vector order{AutomationExecutionPresentation::overlay, AutomationExecutionPresentation::terminal};
            presentation_ = new SegmentedPicker({AutomationPage::optionLabel(order[0]), AutomationPage::optionLabel(order[1])},
                                                options.executionPresentation == order[0] ? 0 : 1,
                                                [binding = page_->scriptPresentationBinding(), order](int index) {
                                                    binding.set(order[static_cast<std::size_t>(index)]);
                                                });
            presentation_->setMinimumWidth(static_cast<int>(AutomationPage::automationSettingsControlWidth));
            presentation_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            control = presentation_;
            break;
        }
        case Element::terminal:
            terminal_ = new QComboBox;
            for (const auto application : {AutomationPage::TerminalApplication::terminal, AutomationPage::TerminalApplication::iTerm,
                                           AutomationPage::TerminalApplication::ghostty})
                terminal_->addItem(QString::fromStdString(page_->terminalOptionTitle(application)), static_cast<int>(application));
            terminal_->setFixedWidth(static_cast<int>(AutomationPage::automationSettingsControlWidth));
            connectCombo(terminal_, page_->scriptTerminalApplicationBinding());
            control = terminal_;
            break;
        case Element::workingDirectory:
            workingDirectory_ = new QComboBox;
            fillCombo<keelbase::ScriptAutomationWorkingDirectoryPolicy>(
                workingDirectory_,
                {keelbase::ScriptAutomationWorkingDirectoryPolicy::askEachTime, keelbase::ScriptAutomationWorkingDirectoryPolicy::frontmostAppContext,
                 keelbase::ScriptAutomationWorkingDirectoryPolicy::configuredFolder},
                [](auto policy) { return AutomationPage::optionLabel(policy); });
            connectCombo(workingDirectory_, page_->scriptWorkingDirectoryBinding());
            control = workingDirectory_;
            break;
        case Element::environment:
            environment_ = new QComboBox;
            fillCombo<keelbase::ScriptAutomationEnvironmentPolicy>(
                environment_, {keelbase::ScriptAutomationEnvironmentPolicy::minimal, keelbase::ScriptAutomationEnvironmentPolicy::userDefined},
                [](auto policy) { return AutomationPage::optionLabel(policy); });
            connectCombo(environment_, page_->scriptEnvironmentBinding());
            control = environment_;
            break;
        }
        stack->addWidget(automationOptionRow(AutomationPage::scriptOptionTexts(element), control));
    }
    scriptGroup_->addRow(scriptBody_);
    // The combo boxes were filled without a selection, so this call is what first shows the stored
    // values.
    refreshScriptOptions();
}

// The terminals are looked up again at every draw.
void AIAutomationSettingsPageWidget::refreshScriptOptions() {
    const auto options = page_->scriptOptions();
    if (presentation_) {
        // The picker is only being brought in line with the stored value, so its signals are held
        // back.
        const QSignalBlocker blocker(presentation_);
        presentation_->setChosen(options.executionPresentation == keelbase::AutomationExecutionPresentation::overlay ? 0 : 1);
    }
    if (terminal_) {
        const QSignalBlocker blocker(terminal_);
        // The cast relies on the model a QComboBox creates for itself, which is a
        // QStandardItemModel; setting another model on the box would break it.
        auto* items = static_cast<QStandardItemModel*>(terminal_->model());
        for (int i = 0; i < terminal_->count(); ++i) {
            const auto application = static_cast<AutomationPage::TerminalApplication>(terminal_->itemData(i).toInt());
            terminal_->setItemText(i, QString::fromStdString(page_->terminalOptionTitle(application)));
            // A terminal that is not installed stays in the list but cannot be picked.
            items->item(i)->setEnabled(page_->isTerminalApplicationInstalled(application));
        }
        // Selecting by code works for a disabled item too, so a stored terminal that has since
        // been removed still shows, marked as not installed.
        terminal_->setCurrentIndex(terminal_->findData(static_cast<int>(options.terminalApplication)));
    }
    selectValue(workingDirectory_, static_cast<int>(options.workingDirectoryPolicy));
    selectValue(environment_, static_cast<int>(options.environmentPolicy));
}

// The recorder lives exactly while a method records; its view takes the keys.
void AIAutomationSettingsPageWidget::refreshRecorder() {
    // Called at each refresh, so the recorder follows the page's state. Focusing a field sets the
    // recording method and refreshes; a captured key ends the recording through captureShortcut,
    // whose change notice leads back here, where the binding now reads false.
    recorder_->update({.isRecording = page_->isRecordingBinding(),
                       .capture = [this](const keyvarn::ShortcutKey& shortcut) { page_->captureShortcut(shortcut); },
                       .cancel = [this] { page_->cancelCapture(); }});
}

}  // namespace sonatrasettings
