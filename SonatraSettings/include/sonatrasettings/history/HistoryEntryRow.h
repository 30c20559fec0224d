#pragma once

#include <sonatrasettings/history/HistoryEntryRowContent.h>

#include <keelbase/history/VoiceOperationHistoryEntry.h>

#include <base/Calendar.h>
#include <base/Date.h>

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QAbstractButton;

namespace sonatrasettings {

class HistoryCopyButton;

// One history entry in three columns: its age (and a failure badge), what was said and what
// it became (or the error) with its tags, and the buttons that play, retry or copy, and delete
// it. A passive view: the page hands in the entry, the flags and the actions. Main thread.
class HistoryEntryRow final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> onCopy, onCopyCommand, onTogglePlayback, onDelete, onRetry;
    };
    HistoryEntryRow(keelbase::VoiceOperationHistoryEntry entry, Actions actions, bool isPlayingAudio, bool isRetrying, double timeColumnWidth,
                    base::Date now, const base::Calendar& calendar, const std::optional<std::string>& retryUnavailableReason = std::nullopt,
                    QWidget* parent = nullptr);

    const keelbase::VoiceOperationHistoryEntry& entry() const { return entry_; }
    const HistoryEntryRowContent& content() const { return content_; }
    // The width the time column needs; the page gives every row the widest.
    double timeColumnReportedWidth() const { return reportedWidth_; }
    void setTimeColumnWidth(double width);
    const std::string& ageText() const { return age_; }
    // The row's height for its content.
    static double heightFor(const HistoryEntryRowContent& content);
    QAbstractButton* button(HistoryEntryRowContent::Button which) const;
    HistoryCopyButton* copyCommandButton() const { return copyCommand_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void placeButtons();

    keelbase::VoiceOperationHistoryEntry entry_;
    HistoryEntryRowContent content_;
    std::string age_;
    double timeColumnWidth_;
    double reportedWidth_ = 0;
    bool isHovered_ = false;
    std::map<HistoryEntryRowContent::Button, QAbstractButton*> buttons_;
    HistoryCopyButton* copyCommand_ = nullptr;
};

}  // namespace sonatrasettings
