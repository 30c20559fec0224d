/*
 * Attaches a style to a widget and lets its descendants inherit it. A lookup climbs from the
 * asking widget through its parents to the nearest holder, and the default style serves when none
 * is found.
 */
#include <keyvarn/controls/KeyvarnEnvironment.h>

#include <platform/ui/SemanticColors.h>

#include <QObject>
#include <QWidget>

namespace keyvarn {

namespace {

// Carried by the widget the style was set on, as a direct child, so it goes with the widget.
class KeyvarnStyleHolder final : public QObject {
public:
    explicit KeyvarnStyleHolder(QObject* parent) : QObject(parent) {}
    KeyvarnStyle style;
};

KeyvarnStyleHolder* holderOf(const QWidget& widget) {
    // Only direct children count, and dynamic_cast is used because the holder has no Q_OBJECT for
    // qobject_cast.
    for (auto* child : widget.children())
        if (auto* holder = dynamic_cast<KeyvarnStyleHolder*>(child)) return holder;
    return nullptr;
}

}  // namespace

KeyvarnStyle keyvarnStyle(const QWidget& widget) {
    for (const QWidget* w = &widget; w; w = w->parentWidget())
        if (auto* holder = holderOf(*w)) return holder->style;
    return KeyvarnStyle::defaultStyle();
}

void setKeyvarnStyle(QWidget& widget, const KeyvarnStyle& style) {
    auto* holder = holderOf(widget);
    if (!holder) holder = new KeyvarnStyleHolder(&widget);
    holder->style = style;
    widget.update();
    for (auto* child : widget.findChildren<QWidget*>()) child->update();
}

void setKeyvarnHighlightColor(QWidget& widget, KeyvarnStyle::Color color) {
    // The whole style is replaced, so the capture key on this widget becomes the default one.
    setKeyvarnStyle(widget, {color, KeyvarnStyle::defaultStyle().captureInProgressUserDefaultsKey});
}

QColor qColor(KeyvarnStyle::Color color, double opacity) {
    // Adding 0.5 rounds to nearest: alpha 255 at opacity 0.5 gives 128.
    return QColor(color.red, color.green, color.blue, static_cast<int>(color.alpha * opacity + 0.5));
}

platform::ui::ColorScheme colorScheme(const QWidget& widget) {
    return platform::ui::colorScheme(widget);
}

}  // namespace keyvarn
