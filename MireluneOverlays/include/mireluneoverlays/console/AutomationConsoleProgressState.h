#pragma once

namespace mireluneoverlays {

enum class AutomationConsoleProgressState { idle, running, complete };

}  // namespace mireluneoverlays
