/*
 * Draws one permission as a card with an icon tile, title, body and a trailing badge or button.
 * The constructor creates the children once, and each new view is then pushed into them by
 * apply(). The tile and badge hold no data of their own: they read the row's current view when
 * they paint or measure. A change of trailing content replays a fade on the trailing area, driven
 * by trailingPresence_, which also scales the badge.
 */
#include <prefalda/PermissionRowWidget.h>

#include "PermissionColors.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace prefalda {

namespace {

using namespace permissioncolors;
using platform::ui::FontSpec;

// Shared by the fade and the badge's scaling, which follow the same presence value.
const platform::ui::Animation trailingSpring = platform::ui::Animation::spring(0.4, 0.85, 0);
constexpr double minimumSpacer = 12;
constexpr double enteringScale = 0.9;

QColor primary(const QPalette& palette) { return palette.color(QPalette::WindowText); }
QColor secondary(const QPalette& palette) { return palette.color(QPalette::PlaceholderText); }

}  // namespace

// Paints the icon on a faint rounded tile, green once granted. It is a child of the row, so the
// reference it keeps stays valid while it is shown.
class PermissionRowWidget::IconTile final : public QWidget {
public:
    explicit IconTile(PermissionRowWidget& row) : QWidget(&row), row_(row) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& view = row_.view();
        const auto& metrics = view.metrics();
        const auto scheme = schemeOf(palette());
        const bool granted = view.state.isGranted();
        const QColor tint = granted ? green(scheme) : secondary(palette());
        painter.fillPath(platform::ui::Paint::roundedRect(rect(), metrics.iconTileCornerRadius),
                         withOpacity(granted ? green(scheme) : secondary(palette()), granted ? 0.1 : 0.08));
        const double glyph = metrics.iconGlyphSize;
        // Centres the glyph: in a tile 32 wide, an 18 wide glyph starts at 7.
        const QRectF symbol(QPointF(width() - glyph, height() - glyph) / 2, QSizeF(glyph, glyph));
        platform::ui::Icons::draw(painter, view.tileIcon(), symbol, tint, platform::ui::mediumWeight);
    }

private:
    PermissionRowWidget& row_;
};

// Capsule with white status text. Its size depends on the current text and metrics, so apply()
// must set the size again whenever the view changes.
class PermissionRowWidget::Badge final : public QWidget {
public:
    explicit Badge(PermissionRowWidget& row) : QWidget(&row), row_(row) {}

    QSize sizeHint() const override {
        const auto& metrics = row_.view().metrics();
        const FontSpec font = FontSpec::system(metrics.badgeFontSize, platform::ui::semiboldWeight);
        const auto& measurer = platform::ui::TextMeasurer::shared();
        double width = measurer.width(text(), font) + 2 * metrics.badgeHorizontalPadding;
        // Room for the check mark and a gap of 4. paintEvent() moves the text by the same amount,
        // so the two must change together or the text no longer fits.
        if (showsCheck()) width += metrics.badgeFontSize + 4;
        // Rounded up, because a width cut down to whole pixels could clip the last letter.
        return {int(std::ceil(width)), int(std::ceil(measurer.lineHeight(font) + 2 * metrics.badgeVerticalPadding))};
    }

    std::string text() const { return row_.view().statusText(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& metrics = row_.view().metrics();
        // Presence 0 gives 0.9, 0.5 gives 0.95 and 1 gives full size. The cap keeps a spring that
        // overshoots from growing the badge past its own bounds, where it would be clipped.
        const double scale = enteringScale + (1 - enteringScale) * std::min(row_.trailingPresence(), 1.0);
        // Moving the origin to the centre and back makes the badge grow from its middle and not
        // from its top left corner.
        painter.translate(rect().center());
        painter.scale(scale, scale);
        painter.translate(-rect().center());
        const auto content = row_.view().trailingContent();
        // The last case stands for the denied badge, since apply() hides this widget when a button
        // is shown.
        const QColor fill = content == PermissionTrailingContent::grantedBadge    ? grantedFill()
                            : content == PermissionTrailingContent::requiredBadge ? requiredFill()
                                                                                  : deniedFill();
        painter.fillPath(platform::ui::Paint::capsule(rect()), fill);
        QRectF textRect = QRectF(rect()).adjusted(metrics.badgeHorizontalPadding, 0, -metrics.badgeHorizontalPadding, 0);
        if (showsCheck()) {
            const double side = metrics.badgeFontSize;
            platform::ui::Icons::draw(painter, "checkmark", QRectF(textRect.left(), (height() - side) / 2, side, side), Qt::white,
                                      platform::ui::semiboldWeight);
            textRect.setLeft(textRect.left() + side + 4);
        }
        painter.setFont(platform::ui::qFont(FontSpec::system(metrics.badgeFontSize, platform::ui::semiboldWeight)));
        painter.setPen(Qt::white);
        painter.drawText(textRect, Qt::AlignCenter, QString::fromStdString(text()));
    }

private:
    bool showsCheck() const { return row_.view().trailingContent() == PermissionTrailingContent::grantedBadge; }
    PermissionRowWidget& row_;
};

// Presence starts at 1, the settled state. Each change sets the opacity of the whole trailing area
// and repaints the badge so that it picks up its new scale.
PermissionRowWidget::PermissionRowWidget(PermissionRowView view, QWidget* parent)
    : QWidget(parent), view_(std::move(view)), trailingPresence_(1, [this](const double& presence) {
          if (trailingFade_) {
              // Off once settled, so the resting look is drawn directly.
              trailingFade_->setOpacity(std::min(presence, 1.0));
              // An opacity effect renders its widget through an offscreen pixmap, so it is active
              // only below 1.
              trailingFade_->setEnabled(presence < 1);
          }
          if (badge_) badge_->update();
      }) {
    build();
    // Must follow build(), because apply() uses the children without checking them. The first look
    // appears without animation.
    apply(false);
}

PermissionRowWidget::~PermissionRowWidget() = default;

// isVisible() is also false while a parent is hidden, so this returns null until the row itself is
// on screen, even when the view calls for a badge.
QWidget* PermissionRowWidget::badge() const { return badge_->isVisible() ? badge_ : nullptr; }

void PermissionRowWidget::build() {
    tile_ = new IconTile(*this);
    title_ = new QLabel(this);
    body_ = new QLabel(this);
    body_->setWordWrap(true);
    trailing_ = new QWidget(this);
    trailingFade_ = new QGraphicsOpacityEffect(trailing_);
    trailingFade_->setEnabled(false);
    // The widget takes ownership of the effect, so trailingFade_ must not be deleted separately.
    trailing_->setGraphicsEffect(trailingFade_);
    badge_ = new Badge(*this);
    badge_->setParent(trailing_);
    grantButton_ = new QPushButton(trailing_);
    settingsButton_ = new QPushButton(trailing_);
    auto* trailingLayout = new QHBoxLayout(trailing_);
    trailingLayout->setContentsMargins(0, 0, 0, 0);
    trailingLayout->addWidget(badge_);
    trailingLayout->addWidget(grantButton_);
    trailingLayout->addWidget(settingsButton_);
    // The handler looks up view_ at the time of the click, so actions replaced by setView() take
    // effect without connecting again.
    connect(grantButton_, &QPushButton::clicked, this, [this] { view_.primaryAction(); });
    connect(settingsButton_, &QPushButton::clicked, this, [this] { view_.secondaryAction(); });

    auto* text = new QVBoxLayout;
    text->addWidget(title_);
    text->addWidget(body_);
    // apply() finds the text column by its index in this layout: tile 0, text 1, spacing 2,
    // trailing area 3. Keep the order, or change the index there too.
    auto* row = new QHBoxLayout(this);
    row->addWidget(tile_, 0, Qt::AlignVCenter);
    // The stretch of 1 gives spare width to the text, so the trailing area stays at the far edge.
    row->addLayout(text, 1);
    row->addSpacing(int(minimumSpacer));
    row->addWidget(trailing_, 0, Qt::AlignVCenter);
}

void PermissionRowWidget::setView(PermissionRowView view) {
    // Compared before view_ is overwritten. Only a different kind of content animates: a new
    // label, or denied turning into restricted with the same actions, updates in place.
    const bool trailingChanged = view.trailingContent() != view_.trailingContent();
    view_ = std::move(view);
    apply(trailingChanged);
}

// Copies the whole view into the children, whatever changed, so it can be run again at any time
// after build().
void PermissionRowWidget::apply(bool animateTrailing) {
    const auto& metrics = view_.metrics();
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setSpacing(int(metrics.spacing));
    row->setContentsMargins(int(metrics.padding), int(metrics.padding), int(metrics.padding), int(metrics.padding));
    // The cast relies on item 1 being the vertical text layout that build() adds.
    static_cast<QVBoxLayout*>(row->itemAt(1)->layout())->setSpacing(int(metrics.textSpacing));
    tile_->setFixedSize(int(metrics.iconTileSide), int(metrics.iconTileSide));
    title_->setFont(platform::ui::qFont(FontSpec::system(metrics.titleFontSize, platform::ui::semiboldWeight)));
    body_->setFont(platform::ui::qFont(FontSpec::system(metrics.bodyFontSize)));
    title_->setText(QString::fromStdString(view_.state.title));
    body_->setText(QString::fromStdString(view_.state.body));

    const auto content = view_.trailingContent();
    const bool isBadge = content != PermissionTrailingContent::grantButton && content != PermissionTrailingContent::settingsButton;
    badge_->setVisible(isBadge);
    // sizeHint() reads view_, so the new view must already be stored here.
    badge_->setFixedSize(badge_->sizeHint());
    grantButton_->setVisible(content == PermissionTrailingContent::grantButton);
    // Both buttons get their labels even while hidden, so they are ready when their turn comes.
    grantButton_->setText(QString::fromStdString(view_.grantButtonLabel()));
    grantButton_->setEnabled(view_.isGrantButtonEnabled());
    settingsButton_->setVisible(content == PermissionTrailingContent::settingsButton);
    settingsButton_->setText(QString::fromStdString(view_.settingsButtonLabel()));
    const QFont controls = platform::ui::qFont(FontSpec::system(metrics.smallControls ? 11 : 13));
    grantButton_->setFont(controls);
    settingsButton_->setFont(controls);

    setAccessibleName(QString::fromStdString(view_.state.title));
    // The status is spoken even when a button takes the badge's place, where it is not written out
    // on the row.
    setAccessibleDescription(QString::fromStdString(view_.statusText()));
    applyColours();
    if (animateTrailing) {
        // Starting again from 0 makes a change that arrives during an earlier fade play in full.
        trailingPresence_.set(0);
        trailingPresence_.animate(1, trailingSpring);
    }
    update();
}

// Writes colours into the children as fixed values, taken from the row's palette. They do not
// follow a later palette change by themselves, so changeEvent() calls this again.
void PermissionRowWidget::applyColours() {
    const auto scheme = schemeOf(palette());
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, primary(palette()));
    title_->setPalette(titlePalette);
    QPalette bodyPalette = body_->palette();
    bodyPalette.setColor(QPalette::WindowText, secondary(palette()));
    body_->setPalette(bodyPalette);
    // HexArgb is needed for the disabled fill: plain name() would give #0066d6 and lose the 0.7
    // opacity.
    grantButton_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 5px; padding: 3px 10px; }"
                                               "QPushButton:disabled { background: %2; }")
                                    .arg(accent().name(), withOpacity(accent(), 0.7).name(QColor::HexArgb)));
    // One arg() call replaces both uses of %1, so the text and border share a colour.
    settingsButton_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 5px; padding: 3px 10px; }")
                                       .arg(orangeText(scheme).name()));
    settingsButton_->setIcon(platform::ui::Icons::icon("gearshape", orangeText(scheme), 14, 1));
}

void PermissionRowWidget::changeEvent(QEvent* event) {
    // Cannot loop: applyColours() changes only the children, which does not raise this event on
    // the row.
    if (event->type() == QEvent::PaletteChange) applyColours();
    QWidget::changeEvent(event);
}

void PermissionRowWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto scheme = schemeOf(palette());
    const bool granted = view_.state.isGranted();
    // The half pixel inset puts the 1 pixel outline on whole pixels: a 300 wide row is stroked
    // along 0.5 and 299.5, covering the first and last pixel columns instead of blurring over two
    // or being cut off.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = platform::ui::Paint::roundedRect(card, view_.metrics().cornerRadius);
    painter.fillPath(shape, granted ? withOpacity(green(scheme), 0.04) : withOpacity(primary(palette()), 0.03));
    platform::ui::Paint::strokeCentred(painter, shape, granted ? withOpacity(green(scheme), 0.2) : withOpacity(primary(palette()), 0.08), 1);
}

}  // namespace prefalda
