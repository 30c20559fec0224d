#pragma once

#include <QSizeF>

#include <functional>

class QObject;
class QWidget;

namespace scoutlane {

// Reports each size change of `widget` to `onChange`; the filter lives as long as the widget.
QObject* readSize(QWidget& widget, std::function<void(QSizeF)> onChange);

}  // namespace scoutlane
