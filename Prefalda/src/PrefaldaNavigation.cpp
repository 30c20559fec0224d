#include <prefalda/PrefaldaNavigation.h>

#include "PrefaldaStrings.h"

namespace prefalda::PrefaldaNavigation {

const std::string& generalTitle() {
    static const std::string title = localized("Navigation.GeneralTitle");
    return title;
}

const std::string& aboutTitle() {
    static const std::string title = localized("Navigation.AboutTitle");
    return title;
}

}  // namespace prefalda::PrefaldaNavigation
