/*
 * Derives the confirmation font sizes from a base size p, mostly by subtracting a fixed step, and
 * holds each above a minimum. For p = 13 the regular body is 10.5; for p = 11 it would be 8.5 and
 * stays at 9.5.
 */
#include <mireluneoverlays/console/AutomationConfirmationFontMetrics.h>

#include <cmath>

namespace mireluneoverlays::AutomationConfirmationFontMetrics {

double title(double p) { return std::fmax(p, 11.5); }
double compactTitle(double p) { return std::fmax(p - 1.5, 10.5); }
double proposalTitle(double p, bool isDynamicIsland) { return isDynamicIsland ? std::fmax(p - 2, 10) : std::fmax(p - 1, 10.5); }
double body(double p, bool isDynamicIsland) { return isDynamicIsland ? std::fmax(p - 3, 9) : std::fmax(p - 2.5, 9.5); }
double detail(double p, bool isDynamicIsland) { return isDynamicIsland ? std::fmax(p - 3.5, 9) : std::fmax(p - 2.5, 9.5); }
double action(double p) { return std::fmax(p - 2.5, 9.5); }

}  // namespace mireluneoverlays::AutomationConfirmationFontMetrics
