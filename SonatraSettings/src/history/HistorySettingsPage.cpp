/*
 * Shows the history settings page: the retention picker, a failure notice, the filter bar and a
 * list that builds rows only near the view. Showing the page or changing the filter runs reload,
 * which refreshes the model, pages until the filter has a match and ends in refreshList; model
 * changes take a shorter path to the same place. refreshList copies the model's state into the
 * widgets and hands the filtered entries to EntryList, which lays them out and calls back into the
 * page for each row. The loading_ flag keeps changes caused by the page's own loads from starting
 * another round.
 */
#include <sonatrasettings/history/HistorySettingsPage.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/VoiceHistorySettingsStrings.h>
#include <sonatrasettings/history/HistoryEntryRow.h>
#include <sonatrasettings/history/HistoryPaging.h>

#include "../SonatraSettingsStrings.h"
#include "../ToneLabel.h"
#include "HistoryLook.h"
#include "SegmentedPicker.h"

#include <keelbase/history/VoiceOperationHistoryRetention.h>
#include <mirelunestorage/VoiceOperationHistoryOpenFailure.h>

#include <platform/Pasteboard.h>
#include <platform/Scheduler.h>
#include <platform/ui/ConfirmationAlert.h>
#include <platform/ui/Icons.h>
#include <platform/ui/InsetDivider.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/SettingsLayout.h>
#include <platform/ui/TrailingWrapLayout.h>

#include <base/RawValues.h>
#include <base/Text.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace sonatrasettings {
namespace {

using keelbase::VoiceOperationHistoryEntry;
using keelbase::VoiceOperationHistoryRetention;

// The picker's index is used both as a position here and as the enum's value, so this order has to
// match the enum's declaration.
constexpr VoiceOperationHistoryRetention allRetentions[] = {VoiceOperationHistoryRetention::never, VoiceOperationHistoryRetention::oneDay,
                                                            VoiceOperationHistoryRetention::oneWeek, VoiceOperationHistoryRetention::oneMonth};
// Rows this far outside the view are built too, so a short scroll shows no gap.
constexpr double buildMargin = 300;

// The id and route are taken by value because the coroutine outlasts the click that starts it. The
// model is held by reference and has to outlive the retry.
QCoro::Task<void> retryDetached(SonatraSettingsModelProtocol& model, base::UUID id, HistoryRetryRoute route) {
    if (route == HistoryRetryRoute::entry) {
        co_await model.retryVoiceOperationHistoryEntry(id);
    } else {
        co_await model.retryVoiceOperationHistoryLLM(id);
    }
}

QWidget* historyControls(QComboBox*& picker, SonatraSettingsModelProtocol& model) {
    picker = new QComboBox;
    picker->setAccessibleName(QString::fromStdString(localized("Auto-clear history")));
    for (const auto retention : allRetentions) picker->addItem(QString::fromStdString(keelbase::displayName(retention)));
    picker->setCurrentIndex(static_cast<int>(model.voiceOperationHistoryRetention()));
    // activated fires only for a user's choice, so the setCurrentIndex in refreshList does not
    // write the setting back to the model.
    QObject::connect(picker, &QComboBox::activated, picker, [&model](int index) { model.setVoiceOperationHistoryRetention(allRetentions[index]); });
    return HistoryLook::controlRow(localized("Auto-clear history"), localized("Remove entries automatically after the selected cycle."), false,
                                   picker);
}

// The title label is returned through the parameter without text; refreshList fills it, since the
// wording depends on whether any history exists.
QWidget* emptyState(QLabel*& title) {
    auto* state = new QWidget;
    auto* column = new QVBoxLayout(state);
    column->setContentsMargins(12, 34, 12, 34);
    column->setSpacing(8);
    auto* icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(platform::ui::Icons::icon("clock.arrow.circlepath", DebuggerColors::secondary(state->palette()), 28, 2).pixmap(28, 28));
    column->addWidget(icon);
    title = new ToneLabel(ToneLabel::Tone::primary);
    title->setFont(HistoryLook::font(14, platform::ui::semiboldWeight));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* detail = new ToneLabel(ToneLabel::Tone::secondary,
                                 QString::fromStdString(localized("Completed voice recognition, Polish, and AI Automation operations will appear here.")));
    detail->setFont(HistoryLook::captionFont());
    detail->setAlignment(Qt::AlignCenter);
    detail->setWordWrap(true);
    column->addWidget(detail);
    return state;
}

}  // namespace

// The rows of the filtered entries, built only near the view. Each row's height follows from
// its content, so the whole list has its height before any row exists.
class HistorySettingsPage::EntryList final : public QWidget {
public:
    explicit EntryList(HistorySettingsPage& page) : page_(page) { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); }

    void attach(QScrollArea* scroll) {
        scroll_ = scroll;
        // Both signals matter: scrolling moves the view, and a range change can alter what is
        // visible without the value moving.
        connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateVisible(); });
        connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateVisible(); });
    }

    // Drops every built row and starts over, as indexes and heights may all have changed. With
    // content heights of 40.2 and 50 the tops are 0, 42 (41 plus the divider) and 92.
    void setEntries(const std::vector<VoiceOperationHistoryEntry>& entries, bool sentinel) {
        for (auto& [index, row] : rows_) discard(row);
        rows_.clear();
        entries_ = entries;
        sentinel_ = sentinel;
        tops_.clear();
        double y = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            tops_.push_back(y);
            // Rounded up so that rows start on whole pixels. The content is built with the same
            // retry reason makeRow uses, because that reason can add a line and change the height.
            y += std::ceil(HistoryEntryRow::heightFor(HistoryEntryRowContent(entries_[i], page_.retryUnavailableReason(entries_[i].id))));
            if (i + 1 < entries_.size()) y += 1;  // the divider
        }
        // One extra value marks the end of the list, so tops_[i + 1] is valid for the last entry
        // and tops_.back() exists for an empty list.
        tops_.push_back(y);
        setFixedHeight(static_cast<int>(y + (sentinel_ ? 1 : 0)));
        updateVisible();
    }

    std::vector<HistoryEntryRow*> rows() const {
        std::vector<HistoryEntryRow*> built;
        for (const auto& [index, row] : rows_) built.push_back(row);
        return built;
    }
    // False for the last entry and also for a row that is not currently built.
    bool hasDividerBelow(const HistoryEntryRow* row) const {
        for (const auto& [index, built] : rows_)
            if (built == row) return index + 1 < entries_.size();
        return false;
    }
    bool hasSentinel() const { return sentinel_; }

    void applyTimeColumnWidth(double width) {
        for (auto& [index, row] : rows_) row->setTimeColumnWidth(width);
    }

    // Brings the built rows in line with the scroll position: removes those too far away, builds
    // those that came near, then asks for a page if the end is in view. Safe to call repeatedly,
    // since rows already built in range are kept.
    void updateVisible() {
        if (!scroll_ || !scroll_->widget()) return;
        const double listTop = mapTo(scroll_->widget(), QPoint(0, 0)).y();
        // The view's top edge in the list's own coordinates; negative while the list starts below
        // it.
        const double viewTop = scroll_->verticalScrollBar()->value() - listTop;
        const double viewBottom = viewTop + scroll_->viewport()->height();
        for (auto it = rows_.begin(); it != rows_.end();) {
            // With the view at 1000 to 1600, rows touching 700 to 1900 stay. The build loop below
            // uses the same test, so a row is not dropped and rebuilt in one pass.
            if (tops_[it->first + 1] < viewTop - buildMargin || tops_[it->first] > viewBottom + buildMargin) {
                discard(it->second);
                it = rows_.erase(it);
            } else {
                ++it;
            }
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (tops_[i + 1] < viewTop - buildMargin || tops_[i] > viewBottom + buildMargin || rows_.contains(i)) continue;
            auto* row = page_.makeRow(entries_[i]);
            row->setParent(this);
            row->setGeometry(0, static_cast<int>(tops_[i]), width(), row->height());
            row->show();
            // Recorded before the width is reported, because a wider time column is applied to the
            // rows in this map and the new row has to be among them.
            rows_[i] = row;
            page_.rowReported(row->timeColumnReportedWidth());
        }
        // The end of the list in view asks for the next page, once the current event is done.
        if (sentinel_ && viewBottom >= tops_.back() && !pageRequested_) {
            // Scrolling, resizing and moving all come through here, so the flag keeps them from
            // queueing several loads for the same page.
            pageRequested_ = true;
            QTimer::singleShot(0, this, [this] {
                // Cleared before the load, so that if the load leads to a new list whose end is
                // still in view, that list can ask for the next page.
                pageRequested_ = false;
                page_.model_.loadMoreVoiceOperationHistoryEntries();
            });
        }
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Only the width follows the list; tops and heights come from the content and stay as they
        // were.
        for (auto& [index, row] : rows_) row->setGeometry(0, static_cast<int>(tops_[index]), width(), row->height());
        updateVisible();
    }
    void moveEvent(QMoveEvent*) override { updateVisible(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (const auto& [index, row] : rows_) {
            // Fills the one-pixel gap setEntries left above the next row: with the next top at 42,
            // the line is drawn at 41. Only built rows draw theirs.
            if (index + 1 < entries_.size()) painter.fillRect(QRectF(12, tops_[index + 1] - 1, width() - 12, 1), DebuggerColors::faint(palette(), 0.1));
        }
    }

private:
    // A row may be the sender of the click that changed the list, so it goes once the event is done.
    static void discard(HistoryEntryRow* row) {
        // Deletion waits for the event loop, so without hiding it first the old row could still
        // show beside its replacement.
        row->hide();
        row->deleteLater();
    }

    HistorySettingsPage& page_;
    QScrollArea* scroll_ = nullptr;
    std::vector<VoiceOperationHistoryEntry> entries_;
    // After setEntries it holds one more value than entries_: each entry's top, then the end of
    // the list.
    std::vector<double> tops_;
    // The built rows keyed by their index in entries_, which is why the map is emptied whenever
    // the entries are replaced.
    std::map<std::size_t, HistoryEntryRow*> rows_;
    bool sentinel_ = false;
    bool pageRequested_ = false;
};

// Builds the widgets in the order they appear, then connects the model and fills them from what it
// already holds. The refresh of the history itself waits for showEvent.
HistorySettingsPage::HistorySettingsPage(SonatraSettingsModelProtocol& model, platform::Pasteboard& pasteboard, base::Calendar calendar, QWidget* parent)
    : QWidget(parent), model_(model), pasteboard_(pasteboard), calendar_(std::move(calendar)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* content = new platform::ui::SettingsScrollContent;
    column->addWidget(content);

    auto* history = new platform::ui::SettingsSectionGroup("History");
    history->addRow(HistoryLook::failureRow(saveFailure_));
    history->addRow(historyControls(retention_, model_));
    content->addGroup(history);

    auto* entries = new platform::ui::SettingsSectionGroup("Entries");
    std::vector<std::string> labels;
    for (const auto filter : allHistoryFilters) labels.push_back(label(filter));
    // Buttons are addressed by position here and by the filter's numeric value in setFilter and
    // filterButton, so allHistoryFilters has to follow the enum's order.
    filterBar_ = new SegmentedPicker(labels, 0, [this](int index) { setFilter(allHistoryFilters[index]); });
    filterBar_->setAccessibleName(QString::fromStdString(localized("Entry type")));
    auto* removeAll = new QPushButton;
    removeAll->setIcon(platform::ui::Icons::icon("trash", DebuggerColors::red(palette()), 14, 2));
    removeAll_ = removeAll;
    connect(removeAll_, &QAbstractButton::clicked, this, [this] { confirmRemoveAll(); });
    // Where the filters and Remove All do not fit side by side (a larger font), Remove All goes below.
    auto* bar = new QWidget;
    auto* barLayout = new platform::ui::TrailingWrapLayout(filterBar_, removeAll_, bar);
    barLayout->setContentsMargins(12, 12, 12, 12);
    barLayout->setSpacing(12);
    entries->addRow(bar);
    entries->addRow(new platform::ui::InsetDivider(12));
    emptyState_ = emptyState(emptyTitle_);
    entries->addRow(emptyState_);
    list_ = new EntryList(*this);
    entries->addRow(list_);
    content->addGroup(entries);
    // updateVisible maps the list's position into the scroll area's content, so the list has to be
    // placed inside that content first.
    list_->attach(content);

    connect(&model_.historyChanges(), &platform::ui::Notifier::changed, this, [this] { modelChanged(); });
    // Comes last because it touches the labels, the picker and the list created above.
    refreshList();
}

HistorySettingsPage::~HistorySettingsPage() = default;

QScrollArea* HistorySettingsPage::scrollArea() const { return findChild<platform::ui::SettingsScrollContent*>(); }

void HistorySettingsPage::showEvent(QShowEvent*) { reload(); }

void HistorySettingsPage::setFilter(HistoryFilter filter) {
    // Choosing the current filter again changes nothing, so the scroll position is kept.
    if (filter == filter_) return;
    filter_ = filter;
    filterBar_->setChosen(static_cast<int>(filter));
    // Another filter is another list: it starts at its top.
    scrollArea()->verticalScrollBar()->setValue(0);
    reload();
}

void HistorySettingsPage::reload() {
    // Changes the model reports during the refresh and the paging are ignored, and the list is
    // rebuilt once at the end instead of after each page.
    loading_ = true;
    model_.refreshVoiceOperationHistoryEntries();
    HistoryPaging::loadUntilFilterMatches(model_, filter_);
    loading_ = false;
    refreshList();
}

// Showing reloads the history, so a hidden page leaves the history's changes until then.
void HistorySettingsPage::modelChanged() {
    if (loading_ || !isVisible()) return;
    // A refresh or a page that left the filter without a match asks for the next page.
    loading_ = true;
    HistoryPaging::loadUntilFilterMatches(model_, filter_);
    loading_ = false;
    refreshList();
}

// Rebuilds everything shown from the model's current state without loading more. It runs after
// each reload and accepted model change, so it has to cope with any mix of failures, empty lists
// and partly loaded history.
void HistorySettingsPage::refreshList() {
    const auto openFailure = model_.voiceOperationHistoryOpenFailure();
    const auto saveFailure = model_.voiceOperationHistorySaveFailure();
    // An open failure takes precedence over a save failure, as there is one label for both.
    saveFailure_->setText(openFailure   ? QString::fromStdString(mirelunestorage::voiceOperationHistoryOpenFailureText(*openFailure))
                          : saveFailure ? QString::fromStdString(localizedFormat("The history cannot be saved: %@. New entries are not kept until a save succeeds.", {*saveFailure}))
                                        : QString());
    saveFailure_->parentWidget()->setVisible(openFailure || saveFailure);
    // Has to be updated before setEntries, which reads these reasons for row heights and again
    // through makeRow.
    retryUnavailableReasons_ = model_.voiceOperationHistoryRetryUnavailableReasons();
    const auto loaded = model_.voiceOperationHistoryEntries();
    filtered_ = sonatrasettings::filteredEntries(loaded, filter_);
    const std::int64_t total = model_.voiceOperationHistoryEntriesTotalCount();
    retention_->setCurrentIndex(static_cast<int>(model_.voiceOperationHistoryRetention()));
    // A history that cannot be opened is not an empty one, nor one whose recordings take no room:
    // the notice above says why.
    removeAll_->setText(QString::fromStdString(openFailure ? localized("Remove All")
                                                           : localizedFormat("Remove All (%@)", {model_.voiceOperationHistoryAudioSizeFormatted()})));
    emptyTitle_->setText(QString::fromStdString(localized(total == 0 ? "No history yet" : "No matching entries")));
    emptyState_->setVisible(filtered_.empty() && !openFailure);
    list_->setVisible(!filtered_.empty());
    // The sentinel is set only when rows exist and more can be loaded, such as 50 loaded of 120.
    // With no match, loadUntilFilterMatches has already done the paging.
    list_->setEntries(filtered_, !filtered_.empty() && static_cast<std::int64_t>(loaded.size()) < total);
}

HistoryEntryRow* HistorySettingsPage::makeRow(const VoiceOperationHistoryEntry& entry) {
    const auto id = entry.id;
    HistoryEntryRow::Actions actions;
    // The actions capture copies of the text and id, so they do not depend on the list's entries,
    // which setEntries may replace while the row still exists.
    actions.onCopy = [this, text = entry.copyText()] { copyToPasteboard(text); };
    actions.onCopyCommand = [this, command = entry.automationCommand] {
        if (command) copyToPasteboard(*command);
    };
    actions.onTogglePlayback = [this, id] { model_.toggleVoiceOperationHistoryAudio(id); };
    actions.onDelete = [this, id] { model_.deleteVoiceOperationHistoryEntry(id); };
    // Captures the model rather than the page, and fixes the route from the entry as it was when
    // the row was built.
    actions.onRetry = [&model = model_, id, route = retryRoute(entry)] { retryDetached(model, id, route); };
    const auto retrying = model_.retryingVoiceOperationHistoryEntryIDs();
    return new HistoryEntryRow(entry, std::move(actions), model_.playingVoiceOperationHistoryEntryID() == id, retrying.contains(id), maxTimeColumnWidth_,
                               platform::Scheduler::shared().now(), calendar_, retryUnavailableReason(id));
}

// No value means the entry may be retried.
std::optional<std::string> HistorySettingsPage::retryUnavailableReason(const base::UUID& id) const {
    const auto found = retryUnavailableReasons_.find(id);
    if (found == retryUnavailableReasons_.end()) return std::nullopt;
    return found->second;
}

// The shared width only grows, to keep the time columns aligned. At 60, a report of 48 changes
// nothing, while 72 widens the built rows at once and later ones through makeRow.
void HistorySettingsPage::rowReported(double width) {
    if (width <= maxTimeColumnWidth_) return;
    maxTimeColumnWidth_ = width;
    list_->applyTimeColumnWidth(width);
}

void HistorySettingsPage::copyToPasteboard(const std::string& text) {
    const auto trimmed = base::trimmed(text);
    // Blank text returns before clearContents, so what the user had on the pasteboard is kept.
    if (trimmed.empty()) return;
    pasteboard_.clearContents();
    pasteboard_.setString(trimmed);
}

QAbstractButton* HistorySettingsPage::filterButton(HistoryFilter filter) const { return filterBar_->button(static_cast<int>(filter)); }

std::vector<HistoryEntryRow*> HistorySettingsPage::builtRows() const { return list_->rows(); }

bool HistorySettingsPage::hasDividerBelow(const HistoryEntryRow* row) const { return list_->hasDividerBelow(row); }

// Asks for the widget's own hidden flag, so the answer does not depend on whether the page itself
// is on screen.
bool HistorySettingsPage::showsEmptyState() const { return !emptyState_->isHidden(); }

QString HistorySettingsPage::emptyStateTitle() const { return emptyTitle_->text(); }

bool HistorySettingsPage::hasPagingSentinel() const { return list_->hasSentinel(); }

// Nothing is removed here: the clearing is handed to the confirmation as its callback.
void HistorySettingsPage::confirmRemoveAll() {
    dialog_ = platform::ui::openConfirmation(
        {.text = QString::fromStdString(localized("Remove all history?")),
         .informativeText = QString::fromStdString(
             localized("This permanently removes every history entry and its audio recording. This action cannot be undone.")),
         .confirm = QString::fromStdString(localized("Remove All")),
         .cancel = QString::fromStdString(localized("Cancel"))},
        this, [this] { model_.clearAllVoiceOperationHistory(); });
}

}  // namespace sonatrasettings
