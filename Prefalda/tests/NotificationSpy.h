#pragma once

#include <platform/testing/NotificationSpy.h>

namespace prefalda::testing {

using platform::testing::NotificationSpy;

}  // namespace prefalda::testing
