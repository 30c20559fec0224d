/*
 * Runs the shared typed contract suite for the settings model against the fake harness.
 */
#include <sonatrasettings/testing/FakeModelHarness.h>
#include <sonatrasettings/testing/SonatraSettingsModelContractTests.h>

namespace sonatrasettings::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, SonatraSettingsModelContractTest, ::testing::Types<FakeModelHarness>);

}  // namespace sonatrasettings::testing
