/*
 * Ties base::Localizer to the "Sondrift" table, so callers pass only keys.
 */
#include "SondriftText.h"

#include <base/Localizer.h>

namespace sondrift {

std::string localized(std::string_view key) { return base::Localizer::string("Sondrift", key); }

}  // namespace sondrift
