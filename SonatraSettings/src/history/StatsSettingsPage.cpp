/*
 * Presents figures, a word cloud, a model ranking and charts drawn from the voice history of a
 * chosen time range. Showing the page or picking another range loads entries back to the range's
 * cutoff, and recompute then filters them, builds one summary and hands it to the widgets. While a
 * load runs, loading_ holds back the recompute that a history change would start, so the load ends
 * in a single one. If the history cannot be opened, the figures give way to the reason. Resetting
 * goes through the model, which clears the history itself.
 */
#include <sonatrasettings/history/StatsSettingsPage.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/history/HistoryPaging.h>
#include <sonatrasettings/history/StatsChartsSection.h>
#include <sonatrasettings/history/StatsModelRankingSection.h>
#include <sonatrasettings/history/StatsWordCloudSection.h>

#include "../SonatraSettingsStrings.h"
#include "../ToneLabel.h"
#include "HistoryLook.h"
#include "SegmentedPicker.h"
#include "StatsHeading.h"

#include <mirelunestorage/VoiceOperationHistoryOpenFailure.h>

#include <platform/Scheduler.h>
#include <platform/ui/ConfirmationAlert.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/SettingsLayout.h>

#include <base/RawValues.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace sonatrasettings {
namespace {

// The picker's index selects from this array, while setTimeRange and rangeButton cast the enum
// back to an index. The order here must therefore match the enum's values, or the picker would
// mark a different range from the one loaded.
constexpr StatsTimeRange allRanges[] = {StatsTimeRange::today, StatsTimeRange::week, StatsTimeRange::month};

// One figure: its title over its value, the value shrinking to 75 % before it is cut.
class StatsCard final : public QWidget {
public:
    explicit StatsCard(std::string title) : title_(std::move(title)) {
        setMinimumWidth(10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setValue(std::string value) {
        value_ = std::move(value);
        setAccessibleName(QString::fromStdString(title_ + ": " + value_));
        update();
    }
    const std::string& title() const { return title_; }
    const std::string& value() const { return value_; }
    // Adds up padding 12, title 14, gap 7, value 28 and padding 12 to 73, the same numbers
    // paintEvent places its text by. The fixed vertical policy makes this the card's height, so
    // change both together.
    QSize sizeHint() const override { return {140, 12 + 14 + 7 + 28 + 12}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        HistoryLook::paintCard(painter, rect(), palette());
        const double inner = width() - 2 * HistoryLook::cardPadding;
        painter.setFont(HistoryLook::captionFont());
        painter.setPen(DebuggerColors::secondary(palette()));
        painter.drawText(QRectF(12, 12, inner, 14), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(QString::fromStdString(title_), Qt::ElideRight, static_cast<int>(inner)));
        const QString value = QString::fromStdString(value_);
        QFont font;
        // Tries 22, 21.5 and so on down to 17; 16.5 is already excluded by the comparison. If no
        // size fits, the font stays at 17 and the elided text below does the cutting.
        for (double size = 22; size > 22 * 0.75; size -= 0.5) {
            font = HistoryLook::font(size, platform::ui::semiboldWeight);
            if (QFontMetricsF(font).horizontalAdvance(value) <= inner) break;
        }
        painter.setFont(font);
        painter.setPen(DebuggerColors::primary(palette()));
        painter.drawText(QRectF(12, 12 + 14 + 7, inner, 28), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(value, Qt::ElideRight, static_cast<int>(inner)));
    }

private:
    std::string title_, value_;
};

// The reset row: what it does, and the button that asks.
QWidget* resetRow(QAbstractButton*& button) {
    // Hands the button back through the reference so the constructor can connect it once the row
    // is built.
    button = new QPushButton(QString::fromStdString(localized("Reset Statistics")));
    return HistoryLook::controlRow(localized("Reset statistics"),
                                   localized("Resets these statistics to zero by clearing the underlying history entries."), true, button);
}

}  // namespace

StatsSettingsPage::StatsSettingsPage(SonatraSettingsModelProtocol& model, base::Calendar calendar, QWidget* parent)
    : QWidget(parent), model_(model), calendar_(std::move(calendar)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* toolbar = new QHBoxLayout;
    // The window's title line names the page; the toolbar holds the range picker alone.
    toolbar->setContentsMargins(20, 12, 20, 0);
    toolbar->addStretch(1);
    std::vector<std::string> titles;
    for (const auto range : allRanges) titles.push_back(sonatrasettings::title(range));
    // Index 1 marks week at the start, and no later step in the constructor moves the choice, so
    // timeRange_ has to begin as week too.
    picker_ = new SegmentedPicker(titles, 1, [this](int index) { setTimeRange(allRanges[index]); });
    picker_->setAccessibleName(QString::fromStdString(localized("Time range")));
    toolbar->addWidget(picker_);
    column->addLayout(toolbar);

    auto* content = new platform::ui::SettingsScrollContent;
    column->addWidget(content, 1);

    auto* overview = new QWidget;
    auto* overviewColumn = new QVBoxLayout(overview);
    overviewColumn->setContentsMargins(0, 0, 0, 0);
    overviewColumn->setSpacing(8);
    overviewColumn->addWidget(statsHeading(localized("Overview")));
    overviewColumn->addWidget(HistoryLook::failureRow(openFailure_));
    cardRow_ = new QWidget;
    auto* grid = new QHBoxLayout(cardRow_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    // recompute fills the cards by position, so these titles must keep the order and the number of
    // its values array. A further title without a value would read past that array's end.
    for (const char* cardTitle : {"Input / output Words", "Avg Duration", "Avg WPM", "Avg LLM Latency"}) {
        auto* card = new StatsCard(cardTitle);
        cards_.push_back(card);
        grid->addWidget(card, 1);
    }
    overviewColumn->addWidget(cardRow_);
    content->addGroup(overview);

    cloud_ = new StatsWordCloudSection;
    content->addGroup(cloud_);
    ranking_ = new StatsModelRankingSection;
    content->addGroup(ranking_);
    charts_ = new StatsChartsSection;
    content->addGroup(charts_);
    auto* reset = new platform::ui::SettingsSectionGroup("Reset");
    reset->addRow(resetRow(resetButton_));
    content->addGroup(reset);
    connect(resetButton_, &QAbstractButton::clicked, this, [this] { confirmReset(); });

    // Showing reloads the history, so a hidden page leaves the history's changes until then.
    connect(&model_.historyChanges(), &platform::ui::Notifier::changed, this, [this] {
        // A change announced during a load is skipped because loadRange recomputes at its end
        // anyway.
        if (!loading_ && isVisible()) recompute();
    });
    // Fills the page from what the model already holds, without loading. It has to come last,
    // since recompute writes to the cards, cloud, ranking, charts and failure label created above.
    recompute();
}

StatsSettingsPage::~StatsSettingsPage() = default;

void StatsSettingsPage::showEvent(QShowEvent*) {
    // The flag covers the refresh as well as the load, so changes announced by either do not draw
    // half-loaded figures. loadRange sets it again for its own part and then recomputes.
    loading_ = true;
    model_.refreshVoiceOperationHistoryEntries();
    loading_ = false;
    loadRange();
}

void StatsSettingsPage::setTimeRange(StatsTimeRange range) {
    // Choosing the current range again costs no load. Because timeRange_ is stored before
    // setChosen, a callback from the picker for the same range would also end here.
    if (range == timeRange_) return;
    timeRange_ = range;
    picker_->setChosen(static_cast<int>(range));
    loadRange();
}

void StatsSettingsPage::loadRange() {
    loading_ = true;
    // The cutoff is the start of the range's first day, with today counted as one of its days. For
    // week that is six days back: on the 10th, entries since the start of the 4th are loaded.
    HistoryPaging::loadEntriesSince(model_, cutoffDate(timeRange_, platform::Scheduler::shared().now(), calendar_));
    loading_ = false;
    recompute();
}

void StatsSettingsPage::recompute() {
    // One instant for the filter and the days, so both agree across midnight.
    const auto now = platform::Scheduler::shared().now();
    entries_ = sonatrasettings::timeFilteredEntries(model_.voiceOperationHistoryEntries(), timeRange_, calendar_, now);
    // Built from the entries already filtered, and before the lines below dereference it.
    summary_.emplace(entries_, timeRange_, calendar_, now);
    const std::string values[] = {summary_->wordsText(), summary_->averageSpeechDurationText(), summary_->averageWordsPerMinuteText(),
                                  summary_->averageLLMLatencyText()};
    // The cast holds because the constructor puts nothing but StatsCard objects into cards_.
    for (std::size_t i = 0; i < cards_.size(); ++i) static_cast<StatsCard*>(cards_[i])->setValue(values[i]);
    cloud_->setEntries(entries_);
    ranking_->setPoints(summary_->asrModelUsagePoints, summary_->llmModelUsagePoints);
    charts_->setSummary(*summary_, calendar_);
    showOpenFailure(model_.voiceOperationHistoryOpenFailure());
}

// A history that cannot be opened has no figures: zeros would say it was never used.
void StatsSettingsPage::showOpenFailure(const std::optional<std::string>& reason) {
    openFailure_->setText(reason ? QString::fromStdString(mirelunestorage::voiceOperationHistoryOpenFailureText(*reason)) : QString());
    // Toggles the label's parent rather than the label, so the whole row takes no space while
    // there is no reason to show.
    openFailure_->parentWidget()->setVisible(reason.has_value());
    for (QWidget* figures : std::initializer_list<QWidget*>{cardRow_, cloud_, ranking_, charts_})
        figures->setVisible(!reason);
}

// Asks isHidden rather than isVisible, so the answer is right even while the page itself is not on
// screen.
bool StatsSettingsPage::showsCards() const { return !cardRow_->isHidden(); }

QAbstractButton* StatsSettingsPage::rangeButton(StatsTimeRange range) const { return picker_->button(static_cast<int>(range)); }

std::vector<std::pair<std::string, std::string>> StatsSettingsPage::cards() const {
    std::vector<std::pair<std::string, std::string>> texts;
    for (auto* card : cards_) texts.emplace_back(static_cast<StatsCard*>(card)->title(), static_cast<StatsCard*>(card)->value());
    return texts;
}

// Nothing is cleared until the callback runs on confirmation. The figures are not touched here;
// they follow through the historyChanges connection.
void StatsSettingsPage::confirmReset() {
    dialog_ = platform::ui::openConfirmation(
        {.text = QString::fromStdString(localized("Reset statistics?")),
         .informativeText = QString::fromStdString(localized(
             "These statistics are derived from history, so resetting them permanently clears the underlying history entries and their audio "
             "recordings. This action cannot be undone.")),
         .confirm = QString::fromStdString(localized("Reset Statistics")),
         .cancel = QString::fromStdString(localized("Cancel"))},
        this, [this] { model_.clearAllVoiceOperationHistory(); });
}

}  // namespace sonatrasettings
