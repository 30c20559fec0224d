#pragma once

#include <platform/ui/Binding.h>

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace platform::ui {

// A panel floating beside a widget (its anchor) with an arrow pointing at it: a frameless popup,
// so a click outside it or Escape closes it. However it closes, it writes false through
// `isPresented` once and deletes itself; going with its anchor writes nothing, since the flag's
// owner is going too. It takes the palette of the anchor's window. Main thread.
class Popover final : public QWidget {
public:
    // The anchor's edge the arrow points from: bottom opens the popover below the anchor,
    // trailing beside it (right of it, left when the anchor reads right to left).
    enum class Edge { top, bottom, leading, trailing };

    static constexpr int arrowLength = 8;  // from the body to the tip
    static constexpr int arrowWidth = 18;  // at the body
    static constexpr int cornerRadius = 10;

    // Where a popover with content of `size` goes beside `anchor` (both in screen coordinates):
    // on `preferred`, or on the opposite edge when only that one has room, slid along the edge to
    // stay on `screen`, the arrow still pointing at the anchor's middle where it can.
    struct Placement {
        QRect frame;           // the window: the content plus the arrow
        QRect content;         // the content, in the window's coordinates
        Edge edge = Edge::bottom;  // the anchor's edge used
        QPoint arrowTip;       // in the window's coordinates, on the anchor's edge

        friend bool operator==(const Placement&, const Placement&) = default;
    };
    static Placement placement(const QRect& anchor, const QSize& size, Edge preferred, const QRect& screen,
                               bool rightToLeft = false);

    Popover(QWidget& anchor, Edge arrowEdge, Binding<bool> isPresented);
    ~Popover() override;

    // Takes `content`; the popover is as large as its size hint (a fixed size wins) and follows it.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // Places the popover beside the anchor and shows it.
    void present();
    const Placement& currentPlacement() const { return placement_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reposition();
    void dismissed();

    QPointer<QWidget> anchor_;
    Edge arrowEdge_;
    Binding<bool> isPresented_;
    QWidget* content_ = nullptr;
    Placement placement_;
    bool dismissed_ = false;
};

}  // namespace platform::ui
