#pragma once

#include <QObject>

namespace platform::ui {

// The one change signal a protocol hands out: views connect to changed() and read the
// protocol's state again. Protocols stay plain abstract classes; only this small object is Qt's.
class Notifier final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

}  // namespace platform::ui
