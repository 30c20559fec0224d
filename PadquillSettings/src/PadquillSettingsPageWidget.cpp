/*
 * Builds the settings page once and then keeps it in step with page_ through one function,
 * refresh. The constructor lays out a picture and status column beside a column for profile,
 * cursor speed and bindings, connects the change signals of the model, the page and the binding
 * store to refresh, and calls it for the first values. A click does not change the widgets
 * directly: it calls a method of page_, and the next refresh shows the result. Both columns must
 * be built before the first refresh, which uses their widgets without null checks.
 */
#include <padquillsettings/PadquillSettingsPageWidget.h>

#include "PadquillSettingsStrings.h"
#include "SymbolView.h"

#include <padquillsettings/AddAppProfileDialog.h>
#include <padquillsettings/CommandBindingRowWidget.h>
#include <padquillsettings/PadquillSettingsModelProtocol.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <padquill/SiriRemoteWidget.h>
#include <prefalda/ReviewPermissionsToolbarButton.h>
#include <prefalda/SetupAssistantToolbarButton.h>

#include <platform/ui/CleanSlider.h>
#include <platform/ui/DividerLine.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/TextMeasurer.h>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>

namespace padquillsettings {

namespace {

using keelbase::RemoteCommand;
using platform::ui::FontSpec;
namespace Paint = platform::ui::Paint;

// A null parent suits labels that go into a layout, which hands them to its widget. The secondary
// tone is a palette role and no fixed colour, so it follows a change of appearance.
QLabel* pageText(const std::string& text, double size, int weight, bool secondary, QWidget* parent = nullptr) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setFont(platform::ui::qFont(FontSpec::system(size, weight)));
    if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QToolButton* plainSymbolButton(const char* helpKey, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(QString::fromStdString(localized(helpKey)));
    button->setAccessibleName(button->toolTip());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The battery's green: the system's on a dark page, a deeper one on a light page so that the
// level keeps its contrast.
QColor batteryGreen(const QWidget& widget) {
    return Paint::isLight(widget.palette()) ? QColor(0x17, 0x70, 0x2f) : Paint::green();
}

// The status dot: a 6-point circle in the tertiary label colour.
class StatusDot final : public QWidget {
public:
    explicit StatusDot(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(6, 6); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Paint::ink(palette(), 0.3));
        painter.drawEllipse(rect());
    }
};

}  // namespace

PadquillSettingsPageWidget::PadquillSettingsPageWidget(PadquillSettingsPage& page, AddAppProfileView::ApplicationSource applications,
                                                       keyvarn::KeyCaptureEngine::Sources sources, QWidget* parent)
    : QWidget(parent), page_(page), applications_(std::move(applications)), sources_(std::move(sources)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* section = new QHBoxLayout(content);
    const int horizontal = static_cast<int>(PadquillSettingsPage::horizontalPadding);
    const int vertical = static_cast<int>(PadquillSettingsPage::verticalPadding);
    section->setContentsMargins(horizontal, vertical, horizontal, vertical);
    section->setSpacing(static_cast<int>(PadquillSettingsPage::columnSpacing));
    // Stretch 1 against 2 gives the right column twice the width of the left as far as minimum
    // widths allow: of 900 points left for both, 300 and 600.
    section->addWidget(leftColumn(), 1, Qt::AlignVCenter);
    section->addWidget(rightColumn(), 2);
    scroll->setWidget(content);

    // Neither button gets a parent here, because they are meant for a window's toolbar and not for
    // this layout. Giving them a parent passes on their ownership; the destructor deletes those
    // left without one.
    reviewPermissions_ = new prefalda::ReviewPermissionsToolbarButton;
    setupAssistant_ = new prefalda::SetupAssistantToolbarButton(page_.model());

    connect(&page_.model().changes(), &platform::ui::Notifier::changed, this, &PadquillSettingsPageWidget::refresh);
    connect(&page_.changes(), &platform::ui::Notifier::changed, this, &PadquillSettingsPageWidget::refresh);
    auto& store = page_.bindingManager();
    for (auto signal : {&SiriRemoteKeyBindingManager::customProfileAppBundleIDsChanged, &SiriRemoteKeyBindingManager::profileBindingsChanged,
                        &SiriRemoteKeyBindingManager::profileOriginalActionsEnabledChanged,
                        &SiriRemoteKeyBindingManager::profileCursorSpeedsChanged})
        connect(&store, signal, this, &PadquillSettingsPageWidget::refresh);
    refresh();
}

PadquillSettingsPageWidget::~PadquillSettingsPageWidget() {
    // Buttons that no window took are still the page's.
    for (QWidget* item : {reviewPermissions_.data(), setupAssistant_.data()})
        if (item && !item->parent()) delete item;
    // The dialog is a child of the window, which may outlive the page, while its callbacks hold a
    // pointer to the page. It therefore has to go with the page.
    if (sheet_) delete sheet_.data();
}

AddAppProfileDialog* PadquillSettingsPageWidget::sheet() const {
    return sheet_;
}

std::vector<QWidget*> PadquillSettingsPageWidget::toolbarItems() const { return {reviewPermissions_, setupAssistant_}; }

// The column holds an empty slot and the status lines, centred in a fixed height by the stretches
// above and below. Texts start empty and visibility is left to refresh, which shows either the
// name or the disconnected line.
QWidget* PadquillSettingsPageWidget::leftColumn() {
    left_ = new QWidget;
    left_->setMinimumWidth(static_cast<int>(PadquillSettingsPage::leftColumnMinimumWidth));
    left_->setFixedHeight(static_cast<int>(PadquillSettingsPage::leftColumnHeight));
    left_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(left_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(PadquillSettingsPage::columnItemSpacing));
    column->addStretch(1);
    slot_ = new QWidget;
    slot_->setFixedSize(static_cast<int>(PadquillSettingsPage::pictureSlotWidth), static_cast<int>(PadquillSettingsPage::pictureSlotHeight));
    column->addWidget(slot_, 0, Qt::AlignHCenter);

    auto* status = new QWidget;
    auto* statusColumn = new QVBoxLayout(status);
    statusColumn->setContentsMargins(0, 8, 0, 0);
    statusColumn->setSpacing(4);
    statusName_ = pageText({}, 11, platform::ui::regularWeight, true);
    statusName_->setAlignment(Qt::AlignCenter);
    statusName_->setWordWrap(true);
    statusColumn->addWidget(statusName_);
    battery_ = new QWidget;
    auto* batteryRow = new QHBoxLayout(battery_);
    batteryRow->setContentsMargins(0, 0, 0, 0);
    batteryRow->setSpacing(4);
    batterySymbol_ = new SymbolView({"battery.100"}, 13, battery_);
    batteryRow->addWidget(batterySymbol_);
    batteryLevel_ = pageText({}, 11, platform::ui::semiboldWeight, false, battery_);
    batteryRow->addWidget(batteryLevel_);
    statusColumn->addWidget(battery_, 0, Qt::AlignHCenter);
    disconnected_ = new QWidget;
    auto* disconnectedRow = new QHBoxLayout(disconnected_);
    disconnectedRow->setContentsMargins(0, 0, 0, 0);
    disconnectedRow->setSpacing(4);
    disconnectedRow->addWidget(new StatusDot, 0, Qt::AlignVCenter);
    disconnectedRow->addWidget(pageText(localized("SiriRemote.DisconnectedStatus"), 11, platform::ui::regularWeight, true));
    statusColumn->addWidget(disconnected_, 0, Qt::AlignHCenter);
    column->addWidget(status);
    column->addStretch(1);

    // The picture keeps its own size and overflows its slot; it lies over the column, not in it.
    picture_ = new padquill::SiriRemoteWidget(left_);
    // The layout moves and resizes the slot without telling the picture, which is in no layout, so
    // the filter passes those events on to placePicture.
    slot_->installEventFilter(this);
    return left_;
}

// The binding rows are created once and kept in rows_ by command. Later refreshes hand new data to
// these same widgets, so the layout is not rebuilt on a change.
QWidget* PadquillSettingsPageWidget::rightColumn() {
    auto* right = new QWidget;
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(PadquillSettingsPage::columnItemSpacing));
    auto* profile = profileRow();
    profile->setContentsMargins(0, 0, 0, 4);
    column->addWidget(profile);
    description_ = pageText({}, 10.5, platform::ui::regularWeight, true);
    description_->setWordWrap(true);
    description_->setContentsMargins(0, 0, 0, 6);
    column->addWidget(description_);
    column->addWidget(platform::ui::dividerLine());
    auto* speed = cursorSpeedRow();
    speed->setContentsMargins(0, 4, 0, 4);
    column->addWidget(speed);
    column->addWidget(platform::ui::dividerLine());

    auto* rows = new QWidget;
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 12, 0);
    rowColumn->setSpacing(static_cast<int>(PadquillSettingsPage::rowSpacing));
    for (auto& row : page_.rows()) {
        // Copied out before the row is moved into its widget, because a moved-from row must not be
        // read for the map key.
        const RemoteCommand command = row.command;
        auto* widget = new CommandBindingRowWidget(std::move(row), sources_, rows);
        rows_[command] = widget;
        rowColumn->addWidget(widget);
    }
    column->addWidget(rows);
    column->addStretch(1);
    return right;
}

QWidget* PadquillSettingsPageWidget::profileRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(6);
    picker_ = new QToolButton;
    picker_->setMinimumWidth(static_cast<int>(PadquillSettingsPage::pickerWidth));
    picker_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Right-to-left direction puts the chevron icon after the text instead of before it.
    picker_->setLayoutDirection(Qt::RightToLeft);
    picker_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    picker_->setAccessibleName(QString::fromStdString(localized("SiriRemote.GlobalProfileOption")));
    connect(picker_, &QToolButton::clicked, this, &PadquillSettingsPageWidget::openPicker);
    layout->addWidget(picker_);
    delete_ = plainSymbolButton("SiriRemote.DeleteProfileHelp", row);
    connect(delete_, &QAbstractButton::clicked, this, [this] { page_.deleteSelectedProfile(); });
    layout->addWidget(delete_);
    layout->addStretch(1);
    return row;
}

QWidget* PadquillSettingsPageWidget::cursorSpeedRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(pageText(localized("SiriRemote.CursorSpeedTitle"), 13, platform::ui::mediumWeight, false));
    layout->addStretch(1);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    percentage_ = pageText({}, 11, platform::ui::semiboldWeight, true);
    percentage_->setFixedWidth(static_cast<int>(PadquillSettingsPage::percentageWidth));
    percentage_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    controls->addWidget(percentage_);
    slider_ = new platform::ui::CleanSlider(page_.cursorSpeedBinding(), PadquillSettingsPage::minimumCursorSpeed,
                                            PadquillSettingsPage::maximumCursorSpeed, PadquillSettingsPage::sliderWidth);
    controls->addWidget(slider_);
    reset_ = plainSymbolButton("SiriRemote.ResetCursorSpeedHelp", row);
    connect(reset_, &QAbstractButton::clicked, this, [this] { page_.resetCursorSpeed(); });
    controls->addWidget(reset_);
    layout->addLayout(controls);
    return row;
}

// The menu is built afresh on each click, so its entries and check mark match the page at that
// moment. popup returns at once, and the choice arrives later through triggered.
void PadquillSettingsPageWidget::openPicker() {
    if (pickerMenu_) pickerMenu_->deleteLater();
    pickerMenu_ = new QMenu(this);
    pickerMenu_->setPalette(palette());
    for (const auto& entry : page_.pickerEntries()) {
        if (entry.isDivider) {
            pickerMenu_->addSeparator();
            continue;
        }
        QAction* action = pickerMenu_->addAction(QString::fromStdString(entry.title));
        action->setData(QString::fromStdString(entry.tag));
        // The entry for adding a profile is a command and not a selection, so it takes no check
        // mark; its tag still goes to select like the others.
        action->setCheckable(entry.tag != PadquillSettingsPage::addNewProfileSentinel);
        action->setChecked(entry.tag == page_.selectedProfile());
        connect(action, &QAction::triggered, this, [this, tag = entry.tag] { page_.select(tag); });
    }
    // Deletion is deferred because a menu hides before its chosen action fires; deleting it at
    // once would destroy the action before triggered is emitted.
    connect(pickerMenu_, &QMenu::aboutToHide, pickerMenu_, &QObject::deleteLater);
    pickerMenu_->popup(picker_->mapToGlobal(QPoint(0, picker_->height())));
}

// Centres the picture on the slot. Both are children of left_, so the slot's geometry can be used
// directly. A picture larger than the slot gets a negative offset and sticks out evenly: with a
// slot at x 20 that is 100 wide and a picture 140 wide, x is 20 + (100 - 140) / 2 = 0, which is 20
// beyond each side.
void PadquillSettingsPageWidget::placePicture() {
    const QRect slot = slot_->geometry();
    picture_->move(slot.x() + (slot.width() - picture_->width()) / 2, slot.y() + (slot.height() - picture_->height()) / 2);
    picture_->raise();
}

void PadquillSettingsPageWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePicture();
}

// Calling refresh from here does not loop: the palette it sets is that of the battery label, a
// child, and the resulting event goes to that label and not to the page.
void PadquillSettingsPageWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The symbols and the battery's green are drawn for the appearance.
    if (event->type() == QEvent::PaletteChange) refresh();
}

bool PadquillSettingsPageWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == slot_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) placePicture();
    return QWidget::eventFilter(watched, event);
}

// Copies the current state of page_ into the existing widgets. It runs on each change signal,
// whichever part changed, so a step added here has to give the same result when repeated.
void PadquillSettingsPageWidget::refresh() {
    picture_->setView(page_.remotePicture());
    const auto status = page_.status();
    statusName_->setVisible(status.isConnected);
    statusName_->setText(QString::fromStdString(status.text));
    battery_->setVisible(status.batterySymbol.has_value());
    // batteryText is read without a check, so the page must set it whenever it sets batterySymbol.
    if (status.batterySymbol) {
        // The cast relies on leftColumn having created this widget as a SymbolView.
        auto* symbol = static_cast<SymbolView*>(batterySymbol_);
        symbol->setNames({*status.batterySymbol});
        symbol->setTint(batteryGreen(*this));
        batteryLevel_->setText(QString::fromStdString(*status.batteryText));
        QPalette palette = batteryLevel_->palette();
        palette.setColor(QPalette::WindowText, batteryGreen(*this));
        batteryLevel_->setPalette(palette);
    }
    disconnected_->setVisible(!status.isConnected);

    // Naming an application may read every desktop entry, so the names are worked out again only
    // when the selection or the profiles change, not on every hover.
    auto profiles = std::make_pair(page_.selectedProfile(), page_.bindingManager().customProfileAppBundleIDs());
    // The pair has to hold whatever these two texts depend on: something left out of it could
    // change without the button or the description following.
    if (profiles != namedProfiles_) {
        picker_->setText(QString::fromStdString(page_.selectedProfileTitle()));
        description_->setText(QString::fromStdString(page_.profileDescription()));
        namedProfiles_ = std::move(profiles);
    }
    picker_->setIcon(platform::ui::Icons::icon("chevron.up.chevron.down", palette().color(QPalette::WindowText), 10, 2));
    delete_->setVisible(page_.showsDeleteButton());
    delete_->setIcon(platform::ui::Icons::icon("trash", Paint::red(), 11, 2));
    percentage_->setText(QString::fromStdString(page_.cursorSpeedText()));
    // The slider is sent no value, just asked to repaint, so that a speed changed by the reset
    // button or by another selection shows.
    slider_->update();
    // Darker than the secondary text colour: a thin stroke needs more contrast than a glyph to read.
    reset_->setIcon(platform::ui::Icons::icon("arrow.counterclockwise", platform::ui::SemanticColors::primary(*this, 0.75), 10, 2));

    // Kept in a variable so that the rows can be moved out of it. rows_.at throws for a command
    // that had no row at construction, so page_.rows() must keep to the same commands for the life
    // of the page.
    auto rows = page_.rows();
    for (auto& row : rows) rows_.at(row.command)->setRow(std::move(row));
    showSheet(page_.showingAddAppSheet());
}

// Called on each refresh, so it acts only when the wanted state differs from the current one; a
// sheet that is already open is left alone.
void PadquillSettingsPageWidget::showSheet(bool shown) {
    if (shown && !sheet_) {
        sheet_ = new AddAppProfileDialog([this](const InstalledApp& app) { page_.addApplication(app); },
                                         [this] { page_.cancelAddApplication(); }, applications_, window());
        sheet_->setWindowModality(Qt::WindowModal);
        sheet_->show();
    } else if (!shown && sheet_) {
        sheet_->hide();
        // The refresh that closes the sheet can start inside one of the dialog's own callbacks, so
        // the dialog has to live until control is back in the event loop. Clearing sheet_ now lets
        // a new sheet open before that.
        sheet_->deleteLater();
        sheet_ = nullptr;
    }
}

}  // namespace padquillsettings
