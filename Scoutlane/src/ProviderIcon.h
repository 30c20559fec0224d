#pragma once

#include <QRect>

class QWidget;

namespace scoutlane {

// Puts a provider's icon into `host`, centred in `frame` at its own size (at most the frame's),
// letting clicks through to the host.
void placeProviderIcon(QWidget& icon, QWidget& host, const QRect& frame);

}  // namespace scoutlane
