#pragma once

#include <sonatrasettings/history/StatsTimeRange.h>
#include <sonatrasettings/history/VoiceOperationStatsSummary.h>

#include <base/Calendar.h>

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QLabel;


namespace sonatrasettings {

class SonatraSettingsModelProtocol;
class SegmentedPicker;
class StatsChartsSection;
class StatsModelRankingSection;
class StatsWordCloudSection;

// The "Stats" page: the figures of today, the week or the month of the history, as cards, the
// word cloud, the model rankings and the daily charts, and the reset that clears the history.
// Each time it is shown it reloads the history and then loads as many further pages as the
// chosen range needs, so every figure counts every stored entry of the range. The range is
// page state; a new page starts at the week. While the history cannot be opened it shows why
// in place of the figures. It follows the model's historyChanges() alone. Main thread.
class StatsSettingsPage final : public QWidget {
    Q_OBJECT

public:
    // Days are counted in `calendar`, the user's unless a test gives another.
    explicit StatsSettingsPage(SonatraSettingsModelProtocol& model, base::Calendar calendar = base::Calendar::current(), QWidget* parent = nullptr);
    ~StatsSettingsPage() override;

    StatsTimeRange timeRange() const { return timeRange_; }
    void setTimeRange(StatsTimeRange range);
    const std::vector<keelbase::VoiceOperationHistoryEntry>& timeFilteredEntries() const { return entries_; }
    const VoiceOperationStatsSummary& summary() const { return *summary_; }

    QAbstractButton* rangeButton(StatsTimeRange range) const;
    // The four cards' titles and values, in order, and whether they are shown.
    std::vector<std::pair<std::string, std::string>> cards() const;
    bool showsCards() const;
    // The notice that the history cannot be opened; hidden while it is open.
    QLabel* openFailureNotice() const { return openFailure_; }
    StatsWordCloudSection* wordCloud() const { return cloud_; }
    StatsModelRankingSection* ranking() const { return ranking_; }
    StatsChartsSection* charts() const { return charts_; }
    QAbstractButton* resetButton() const { return resetButton_; }
    // The reset confirmation while it is open.
    QMessageBox* resetDialog() const { return dialog_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadRange();
    void recompute();
    void showOpenFailure(const std::optional<std::string>& reason);
    void confirmReset();

    SonatraSettingsModelProtocol& model_;
    StatsTimeRange timeRange_ = StatsTimeRange::week;
    base::Calendar calendar_;
    std::vector<keelbase::VoiceOperationHistoryEntry> entries_;
    std::optional<VoiceOperationStatsSummary> summary_;
    bool loading_ = false;
    SegmentedPicker* picker_;
    QLabel* openFailure_;
    QWidget* cardRow_;
    std::vector<QWidget*> cards_;
    StatsWordCloudSection* cloud_;
    StatsModelRankingSection* ranking_;
    StatsChartsSection* charts_;
    QAbstractButton* resetButton_;
    QPointer<QMessageBox> dialog_;
};

}  // namespace sonatrasettings
