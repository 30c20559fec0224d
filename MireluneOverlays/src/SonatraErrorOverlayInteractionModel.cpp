/*
 * Counts each request for details and signals it, so repeated requests also register.
 */
#include <mireluneoverlays/SonatraErrorOverlayInteractionModel.h>

namespace mireluneoverlays {

void SonatraErrorOverlayInteractionModel::requestDetails() {
    ++detailsRequestID_;
    Q_EMIT detailsRequestIDChanged();
}

}  // namespace mireluneoverlays
