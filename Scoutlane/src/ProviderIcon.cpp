/*
 * Reparents an icon widget into a host and centres it in a frame, shrinking it where it is larger.
 */
#include "ProviderIcon.h"

#include <QWidget>

namespace scoutlane {

void placeProviderIcon(QWidget& icon, QWidget& host, const QRect& frame) {
    icon.setParent(&host);
    icon.setAttribute(Qt::WA_TransparentForMouseEvents);
    const QSize hint = icon.sizeHint();
    const QSize size = hint.isValid() ? hint.boundedTo(frame.size()) : frame.size();
    icon.setGeometry(QRect(frame.x() + (frame.width() - size.width()) / 2, frame.y() + (frame.height() - size.height()) / 2,
                           size.width(), size.height()));
    // setParent() hides a widget, so it has to be shown again.
    icon.show();
}

}  // namespace scoutlane
