#include <mireluneoverlays/SonatraErrorPresentation.h>

#include <base/Regex.h>
#include <base/Text.h>

namespace mireluneoverlays {

std::string SonatraErrorPresentation::message() const {
    // One pass left to right, so of nested parentheses only the innermost pair goes.
    static const base::Regex aside(R"(\s*\([^()]*\))");
    static const base::Regex whiteSpaceRun(R"(\s{2,})");
    return base::trimmed(whiteSpaceRun.replacingAll(aside.replacingAll(structured.summary, ""), " "));
}

}  // namespace mireluneoverlays
