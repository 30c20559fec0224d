#pragma once

#include <QWidget>

#include <optional>
#include <string>

class QLayout;
class QVBoxLayout;

// The pieces the recognition models page draws its sections with.
namespace sonatrasettings::speechmodelcards {

// The small semibold title, and the subtitle under it, both inset a little.
QWidget* sectionHeader(const std::string& title, const std::optional<std::string>& subtitle = std::nullopt);
// An icon tile, the title over the subtitle, space, then the trailing control.
QWidget* settingsRow(const std::string& icon, const std::string& title, const std::string& subtitle, QWidget* trailing);
// An icon tile beside a wrapped note.
QWidget* noteRow(const std::string& icon, const std::string& message);
// The hairline between parts of a card.
QWidget* sectionDivider();
// Empties `layout`: its widgets are hidden at once, so none is drawn over the new contents in
// the turn before their deletion, and deleted later.
void discardLayout(QLayout& layout);

// A card: rows 12 apart with 16 of room inside, on a faint rounded fill with a hairline border.
class Card final : public QWidget {
public:
    Card();
    QVBoxLayout& rows() const { return *rows_; }
    static constexpr double cornerRadius = 12;
    static constexpr double fillOpacity = 0.04;
    static constexpr double borderOpacity = 0.06;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* rows_;
};

}  // namespace sonatrasettings::speechmodelcards
