#include <sonatrasettings/polish/PromptEditSubPage.h>

#include <sonatrasettings/polish/PromptTestResultView.h>

#include "../DebuggerColors.h"
#include "LineRangeTextEdit.h"
#include "PageControls.h"
#include "ShortcutRecordingControls.h"

#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/ConfirmationAlert.h>
#include <platform/ui/GlassButton.h>
#include <platform/ui/Icons.h>
#include <platform/ui/SettingsLayout.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace sonatrasettings {
namespace {

using platform::ui::FontSpec;

const FontSpec fieldLabelFont = FontSpec::system(11, platform::ui::semiboldWeight);
const FontSpec deleteFont = FontSpec::system(13);

// The trash symbol and "Delete Prompt" in red, without a border, at the trailing end.
class DeletePromptButton final : public QPushButton {
public:
    DeletePromptButton() : QPushButton(QString::fromStdString(platform::ui::localized("Delete Prompt"))) {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setFont(platform::ui::qFont(deleteFont));
    }
    QSize sizeHint() const override {
        return {static_cast<int>(14 + 6 + platform::ui::TextMeasurer::shared().width(text().toStdString(), deleteFont) + 8), 24};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor red = DebuggerColors::red(palette());
        if (isDown()) red.setAlphaF(0.6f);
        platform::ui::Icons::draw(painter, "trash", QRectF(0, height() / 2.0 - 7, 14, 14), red);
        painter.setPen(red);
        painter.drawText(QRectF(20, 0, width() - 20, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

// A stack of `spacing` with the given margins, as a widget.
QWidget* editorColumn(QVBoxLayout*& stack, int spacing, QMargins margins) {
    auto* column = new QWidget;
    stack = new QVBoxLayout(column);
    stack->setContentsMargins(margins);
    stack->setSpacing(spacing);
    return column;
}

// A label block over the secondary colour, a flexible space and the control.
QWidget* editorRow(const std::string& title, const std::string& description, QWidget* control, QMargins margins) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(margins);
    line->addWidget(polish::labelBlock(title, fieldLabelFont, description, FontSpec::system(10), polish::Tone::secondary), 1);
    line->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

PromptEditSubPage::PromptEditSubPage(SonatraSettingsModelProtocol& model, keelbase::TranscriptionPrompt prompt, bool isNew,
                                     std::vector<keelbase::AIModelReference> availableAIModels, PromptEditSubPageModel::Callbacks callbacks,
                                     keyvarn::KeyCaptureEngine::Sources sources, QWidget* parent)
    : QWidget(parent),
      editor_(new PromptEditSubPageModel(model, std::move(prompt), isNew, std::move(availableAIModels), std::move(callbacks), this)),
      recorder_(std::make_unique<keyvarn::HotkeyRecorderMount>(*this, std::move(sources))) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(header());
    auto* scroll = new platform::ui::SettingsScrollContent;
    outer->addWidget(scroll, 1);
    auto* settings = new platform::ui::SettingsSectionGroup("Prompt Settings");
    settings->addRow(settingsRows());
    scroll->addGroup(settings);
    auto* testing = new platform::ui::SettingsSectionGroup("Testing");
    testing->addRow(testingArea());
    scroll->addGroup(testing);
    if (editor_->showsDeleteRow()) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 0, 16, 20);
        line->addStretch(1);
        delete_ = new DeletePromptButton;
        connect(delete_, &QPushButton::clicked, editor_, &PromptEditSubPageModel::requestDelete);
        line->addWidget(delete_);
        scroll->addGroup(row);
    }
    connect(editor_, &PromptEditSubPageModel::changed, this, &PromptEditSubPage::refresh);
    refresh();
}

PromptEditSubPage::~PromptEditSubPage() {
    disconnect(editor_, nullptr, this, nullptr);
    recorder_.reset();
}

QAbstractButton* PromptEditSubPage::backButton() const { return back_; }
QAbstractButton* PromptEditSubPage::saveButton() const { return save_; }
QMessageBox* PromptEditSubPage::discardAlert() const { return discardAlert_; }
QMessageBox* PromptEditSubPage::deleteAlert() const { return deleteAlert_; }
keyvarn::KeyCaptureView* PromptEditSubPage::captureView() const { return recorder_->captureView(); }

QWidget* PromptEditSubPage::header() {
    headerRow_ = new QWidget;
    auto* line = new QHBoxLayout(headerRow_);
    line->setContentsMargins(16, 10, 16, 10);
    back_ = new platform::ui::GlassButton(platform::ui::GlassButton::Look::glass, platform::ui::localized("Back"), "chevron.left",
                                          FontSpec::system(12, platform::ui::semiboldWeight));
    connect(back_, &QAbstractButton::clicked, editor_, &PromptEditSubPageModel::handleBackPress);
    line->addWidget(back_);
    title_ = new QLabel;
    title_->setFont(platform::ui::qFont(FontSpec::system(13, platform::ui::semiboldWeight)));
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignCenter);
    line->addWidget(title_, 1);
    return headerRow_;
}

QWidget* PromptEditSubPage::settingsRows() {
    QVBoxLayout* stack = nullptr;
    auto* rows = editorColumn(stack, 12, {0, 0, 0, 12});

    QVBoxLayout* nameStack = nullptr;
    auto* nameColumn = editorColumn(nameStack, 4, {16, 10, 16, 0});
    nameStack->addWidget(polish::wrappedLabel(platform::ui::localized("Name"), fieldLabelFont, polish::Tone::secondary));
    name_ = new QLineEdit;
    name_->setFont(platform::ui::qFont(FontSpec::system(13)));
    name_->setPlaceholderText(QString::fromStdString(platform::ui::localized("Prompt Name")));
    connect(name_, &QLineEdit::textEdited, editor_, [this](const QString& text) { editor_->setDisplayName(text.toStdString()); });
    nameStack->addWidget(name_);
    stack->addWidget(nameColumn);

    QVBoxLayout* bodyStack = nullptr;
    auto* bodyColumn = editorColumn(bodyStack, 4, {16, 0, 16, 0});
    bodyStack->addWidget(polish::wrappedLabel(platform::ui::localized("Prompt"), fieldLabelFont, polish::Tone::secondary));
    body_ = new polish::LineRangeTextEdit({[this] { return editor_->editedPrompt().body; }, [this](const std::string& text) { editor_->setBody(text); }},
                                          platform::ui::localized("Prompt..."), 8, 12);
    bodyStack->addWidget(body_);
    stack->addWidget(bodyColumn);

    stack->addWidget(polish::insetDivider(16, 16));
    override_ = new QComboBox;
    override_->setFixedWidth(180);
    override_->setFont(platform::ui::qFont(FontSpec::system(12)));
    overrideEntries_ = editor_->modelOverrideEntries();
    for (const auto& entry : overrideEntries_) override_->addItem(QString::fromStdString(entry.label));
    connect(override_, &QComboBox::activated, editor_,
            [this](int index) { editor_->selectModelOverride(overrideEntries_[static_cast<std::size_t>(index)].model); });
    stack->addWidget(editorRow(platform::ui::localized("Model Override"), platform::ui::localized("Optionally override default model for this prompt"), override_,
                               {16, 0, 16, 0}));

    stack->addWidget(polish::insetDivider(16, 16));
    const auto apply = [this](const auto& event) { applyShortcutEvent(event); };
    shortcut_ = new keyvarn::ShortcutCaptureFieldWidget(polish::shortcutCaptureField(editor_->shortcutRecording(), apply));
    stack->addWidget(editorRow(platform::ui::localized("Keyboard Shortcut"),
                               platform::ui::localized("Use the shortcut with selected text to apply this prompt directly. For rewrite prompts, the "
                                         "shortcut opens voice input so you can describe the change; while voice input is active, "
                                         "pressing another prompt shortcut switches the active Polish style."),
                               shortcut_, {16, 0, 16, 0}));

    stack->addWidget(polish::insetDivider(16, 16));
    multipleChoice_ = polish::bindingSwitch({[this] { return editor_->editedPrompt().enableMultipleChoices; },
                                             [this](const bool& on) { editor_->setEnableMultipleChoices(on); }});
    stack->addWidget(editorRow(platform::ui::localized("Multiple-Choice Outputs"), platform::ui::localized("Forces LLM to output multiple choices in an overlay"),
                               multipleChoice_, {16, 0, 16, 0}));
    return rows;
}

QWidget* PromptEditSubPage::testingArea() {
    QVBoxLayout* stack = nullptr;
    auto* area = editorColumn(stack, 12, {16, 12, 16, 12});
    stack->addWidget(polish::wrappedLabel(platform::ui::localized("Content to send to LLM"), fieldLabelFont, polish::Tone::secondary));
    testInput_ = new polish::LineRangeTextEdit({[this] { return editor_->testInput(); }, [this](const std::string& text) { editor_->setTestInput(text); }},
                                               platform::ui::localized("Enter text to test prompt..."), 3, 5);
    stack->addWidget(testInput_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    progress_ = new QProgressBar;
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedSize(48, 8);
    buttons->addWidget(progress_);
    buttons->addSpacing(8);
    test_ = new QPushButton(QString::fromStdString(platform::ui::localized("Test")));
    test_->setDefault(true);
    test_->setFont(platform::ui::qFont(FontSpec::system(13)));
    connect(test_, &QPushButton::clicked, editor_, &PromptEditSubPageModel::runTest);
    buttons->addWidget(test_);
    stack->addLayout(buttons);
    result_ = new PromptTestResultView(*editor_);
    stack->addWidget(result_);
    return area;
}

void PromptEditSubPage::applyShortcutEvent(const std::function<void(ShortcutRecording&)>& event) { editor_->onShortcutEvent(event); }

void PromptEditSubPage::refresh() {
    const auto& prompt = editor_->editedPrompt();
    title_->setText(QString::fromStdString(editor_->title()));
    refreshSaveButton();
    if (name_->text().toStdString() != prompt.displayName) {
        const QSignalBlocker blocker(name_);
        name_->setText(QString::fromStdString(prompt.displayName));
    }
    static_cast<polish::LineRangeTextEdit*>(body_)->refresh();
    {
        const QSignalBlocker blocker(override_);
        const auto selected = editor_->selectedModelOverride();
        const auto found = std::ranges::find(overrideEntries_, selected, &PromptModelOverrideEntry::model);
        override_->setCurrentIndex(found == overrideEntries_.end() ? 0 : static_cast<int>(found - overrideEntries_.begin()));
    }
    const auto apply = [this](const auto& event) { applyShortcutEvent(event); };
    shortcut_->setField(polish::shortcutCaptureField(editor_->shortcutRecording(), apply));
    recorder_->update(polish::hotkeyRecording(editor_->shortcutRecording(), apply));
    polish::refreshSwitch(multipleChoice_, prompt.enableMultipleChoices);
    static_cast<polish::LineRangeTextEdit*>(testInput_)->refresh();
    test_->setEnabled(editor_->canRunTest());
    progress_->setVisible(editor_->isTesting());
    refreshAlerts();
}

// Prominent and enabled exactly while there is something to save.
void PromptEditSubPage::refreshSaveButton() {
    using Look = platform::ui::GlassButton::Look;
    const bool changed = editor_->hasUnsavedChanges();
    const Look look = changed ? Look::prominentGlass : Look::glass;
    if (!save_ || save_->look() != look) {
        auto* button = new platform::ui::GlassButton(look, platform::ui::localized("Save"), {}, FontSpec::system(12, platform::ui::semiboldWeight));
        connect(button, &QAbstractButton::clicked, editor_, &PromptEditSubPageModel::save);
        auto* line = static_cast<QHBoxLayout*>(headerRow_->layout());
        if (save_) {
            delete line->replaceWidget(save_, button);
            save_->hide();
            save_->deleteLater();
        } else {
            line->addWidget(button);
        }
        save_ = button;
    }
    save_->setEnabled(changed);
}

void PromptEditSubPage::refreshAlerts() {
    const auto open = [this](const std::string& title, const std::string& message, const std::string& confirm) {
        return platform::ui::confirmationAlert({.windowTitle = QString::fromStdString(title),
                                                .text = QString::fromStdString(message),
                                                .confirm = QString::fromStdString(platform::ui::localized(confirm)),
                                                .cancel = QString::fromStdString(platform::ui::localized("Cancel"))},
                                               this)
            .box;
    };
    const auto confirmed = [](QMessageBox* box) {
        return box->clickedButton() && box->buttonRole(box->clickedButton()) == QMessageBox::DestructiveRole;
    };
    if (editor_->showDiscardConfirmation() && !discardAlert_) {
        discardAlert_ = open(platform::ui::localized("Discard Changes?"), platform::ui::localized("You have unsaved changes. Are you sure you want to discard them?"),
                             "Discard");
        connect(discardAlert_, &QMessageBox::finished, this, [this, confirmed, box = discardAlert_.data()] {
            discardAlert_ = nullptr;
            if (confirmed(box))
                editor_->discard();
            else
                editor_->closeDiscardConfirmation();
        });
        discardAlert_->open();
    }
    if (editor_->deletePromptTarget() && !deleteAlert_) {
        deleteAlert_ = open(platform::ui::localized("Delete Prompt?"), editor_->deleteMessage(), "Delete");
        connect(deleteAlert_, &QMessageBox::finished, this, [this, confirmed, box = deleteAlert_.data()] {
            deleteAlert_ = nullptr;
            if (confirmed(box))
                editor_->confirmDelete();
            else
                editor_->closeDeleteConfirmation();
        });
        deleteAlert_->open();
    }
}

}  // namespace sonatrasettings
