#pragma once

#include <sonatrasettings/history/StatsWordCloud.h>
#include <sonatrasettings/history/WordCloudOrbitLayout.h>
#include <sonatrasettings/history/WordCloudTokenStates.h>

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/FrameClock.h>

#include <QImage>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

// "Frequently Used Words": the top words of the entries as a cloud in the orbit layout, each
// word measured at its own size and painted at the place the layout gives it. Words pop in by
// rank, float while the cloud is shown (unless motion is reduced), and show their count in a
// bubble while the pointer rests on them. Main thread.
class StatsWordCloudSection final : public QWidget {
    Q_OBJECT

public:
    explicit StatsWordCloudSection(QWidget* parent = nullptr);
    ~StatsWordCloudSection() override;

    void setEntries(const std::vector<keelbase::VoiceOperationHistoryEntry>& entries);
    const std::vector<StatsWordCloudWord>& topWords() const { return words_; }
    // Where each word is painted now (before drift and hover scale), in widget coordinates.
    std::vector<QRectF> tokenRects() const;
    // The cloud's area inside the card.
    QRectF cloudRect() const;
    bool hasAppeared(const std::string& word) const { return states_.hasAppeared(word); }
    const std::optional<std::string>& hoveredWord() const { return states_.hovered(); }
    // The count bubble of the hovered word, when one shows.
    std::optional<QRectF> calloutRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Token {
        QSizeF size;
        std::unique_ptr<platform::ui::AnimatedValue<QRectF>> rect;
        std::unique_ptr<platform::ui::AnimatedValue<double>> appearance;  // 0 hidden … 1 shown
        QImage blurred;
    };
    std::vector<QSizeF> tokenSizes() const;
    void layoutTokens(bool animated);
    void updateDrift();
    void paintToken(QPainter& painter, int rank, const Token& token);
    void paintCallout(QPainter& painter, int rank, const QRectF& wordRect);
    void tokensChanged();

    const WordCloudOrbitLayout layout_{3, 10, 170};
    std::vector<StatsWordCloudWord> words_;
    std::map<std::string, Token> tokens_;
    WordCloudTokenStates states_;
    platform::ui::AnimatedValue<double> hover_;
    platform::ui::FrameClock::Subscription drift_;
    int cloudWidth_ = 0;
};

}  // namespace sonatrasettings
