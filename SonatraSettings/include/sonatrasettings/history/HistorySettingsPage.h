#pragma once

#include <sonatrasettings/history/HistoryFilter.h>

#include <base/Calendar.h>
#include <base/UUID.h>

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QScrollArea;

namespace platform {
class Pasteboard;
}

namespace sonatrasettings {

class HistoryEntryRow;
class SegmentedPicker;
class SonatraSettingsModelProtocol;

// The "History" page: the auto-clear period, the entries newest first narrowed to one type,
// removing them all, and one row per entry with its own actions. The list builds rows only
// for what is in view (and a margin) and asks for the next page when its end comes into view;
// while a filter admits none of the loaded entries it loads further pages until one shows or
// all are loaded. It follows the model's historyChanges() alone, and only while shown: showing
// reloads. A row's age is the one of the moment the row was built. Main thread.
class HistorySettingsPage final : public QWidget {
    Q_OBJECT

public:
    // Ages are counted in `calendar`, the user's unless a test gives another.
    HistorySettingsPage(SonatraSettingsModelProtocol& model, platform::Pasteboard& pasteboard, base::Calendar calendar = base::Calendar::current(),
                        QWidget* parent = nullptr);
    ~HistorySettingsPage() override;

    HistoryFilter filter() const { return filter_; }
    void setFilter(HistoryFilter filter);
    const std::vector<keelbase::VoiceOperationHistoryEntry>& filteredEntries() const { return filtered_; }
    double maxTimeColumnWidth() const { return maxTimeColumnWidth_; }
    // Copies the trimmed text as plain text; a blank text leaves the pasteboard as it was.
    void copyToPasteboard(const std::string& text);

    QScrollArea* scrollArea() const;
    QComboBox* retentionPicker() const { return retention_; }
    QAbstractButton* filterButton(HistoryFilter filter) const;
    QAbstractButton* removeAllButton() const { return removeAll_; }
    QMessageBox* removeAllDialog() const { return dialog_; }
    // The rows built now, top to bottom, and whether each has a divider below it.
    std::vector<HistoryEntryRow*> builtRows() const;
    bool hasDividerBelow(const HistoryEntryRow* row) const;
    bool showsEmptyState() const;
    QString emptyStateTitle() const;
    bool hasPagingSentinel() const;
    // The notice that the history cannot be saved; hidden while saves succeed.
    QLabel* saveFailureNotice() const { return saveFailure_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    class EntryList;

    void reload();
    void modelChanged();
    void refreshList();
    void confirmRemoveAll();
    HistoryEntryRow* makeRow(const keelbase::VoiceOperationHistoryEntry& entry);
    std::optional<std::string> retryUnavailableReason(const base::UUID& id) const;
    void rowReported(double width);

    SonatraSettingsModelProtocol& model_;
    platform::Pasteboard& pasteboard_;
    base::Calendar calendar_;
    HistoryFilter filter_ = HistoryFilter::all;
    double maxTimeColumnWidth_ = 60;
    std::vector<keelbase::VoiceOperationHistoryEntry> filtered_;
    std::map<base::UUID, std::string> retryUnavailableReasons_;
    bool loading_ = false;
    QLabel* saveFailure_;
    QComboBox* retention_;
    SegmentedPicker* filterBar_;
    QAbstractButton* removeAll_;
    QWidget* emptyState_;
    QLabel* emptyTitle_;
    EntryList* list_;
    QPointer<QMessageBox> dialog_;
};

}  // namespace sonatrasettings
