#pragma once

#include <QObject>

#include <cstdint>

namespace mireluneoverlays {

// What the error panel asks of its card: each increase of the counter asks it to switch between
// its summary and its details; the value itself means nothing. Main thread.
class SonatraErrorOverlayInteractionModel final : public QObject {
    Q_OBJECT

public:
    std::int64_t detailsRequestID() const { return detailsRequestID_; }
    void requestDetails();

Q_SIGNALS:
    void detailsRequestIDChanged();

private:
    std::int64_t detailsRequestID_ = 0;
};

}  // namespace mireluneoverlays
