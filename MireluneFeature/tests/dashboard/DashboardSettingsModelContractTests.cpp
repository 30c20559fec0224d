#include <mirelunefeature/testing/DashboardSettingsModelHarness.h>
#include <sonatrasettings/testing/SonatraSettingsModelContractTests.h>

namespace sonatrasettings::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(Dashboard, SonatraSettingsModelContractTest, ::testing::Types<mirelunefeature::testing::DashboardSettingsModelHarness>);

}  // namespace sonatrasettings::testing
