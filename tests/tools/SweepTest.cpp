/*
 * Plans sweeps against the sample catalogue: a text of name, range and step count becomes labelled
 * settings, or throws SettingError.
 */
#include "Sweep.h"
#include "SampleCatalogue.h"

#include <gtest/gtest.h>

#include <vector>

namespace tooltest {
namespace {

using toolsupport::SettingError;

TEST(SweepTest, EvenStepsWithLabels) {
    const std::vector<ffglrender::SweepStep> lines =
        ffglrender::PlanSweep(SampleCatalogue(), "Lines=40..300:4");
    ASSERT_EQ(lines.size(), 4u);
    // Four steps leave three gaps over 260, so this is 40 + 86.667; the value carries the label's
    // rounding, so both agree.
    EXPECT_EQ(lines[1].setting.value, 126.667f);
    EXPECT_EQ(lines[1].label, "Lines=126.667");
    EXPECT_EQ(lines[3].label, "Lines=300");
    const std::vector<ffglrender::SweepStep> options =
        ffglrender::PlanSweep(SampleCatalogue(), "Weight=0..2:3");
    // The range counts options from 0, but the setting holds the option's own value.
    EXPECT_EQ(options[2].setting.value, 30.0f);
    EXPECT_EQ(options[1].label, "Weight=Mid");
    EXPECT_EQ(ffglrender::PlanSweep(SampleCatalogue(), "Invert=0..1:2")[1].label, "Invert=on");
    for (const char* refused :
         {"Lines=40..300", "Lines=40..300:1", "Lines=40..300:101", "Lines=40:3", "Caption=a..b:2",
          "Weight=Low..High:3", "Lines=10..300:3"})
        EXPECT_THROW(ffglrender::PlanSweep(SampleCatalogue(), refused), SettingError) << refused;
}

} // namespace
} // namespace tooltest
