/*
 * Checks how assignments, presets and keyframes turn into the values a parameter has at each
 * frame. A schedule is built on the sample catalogue and filled first; then At answers with the
 * values that change over time, and FixedSettings with those that do not. Ramps follow the frame
 * number within the frame count, while keyframes follow the seconds. Whatever cannot be scheduled
 * must end in a SettingError that says why.
 */
#include "ParameterSchedule.h"
#include "SampleCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tooltest {
namespace {

using toolsupport::Keyframe;
using toolsupport::ParameterSchedule;
using toolsupport::ParameterSetting;
using toolsupport::SettingError;

// The value a parameter gets at that frame, or nothing when it does not change over time.
std::optional<float> ValueAt(const ParameterSchedule& schedule, uint32_t index, uint64_t frame,
                             uint64_t count, double seconds) {
    for (const ParameterSetting& setting : schedule.At(frame, count, seconds))
        if (setting.index == index)
            return setting.value;
    return std::nullopt;
}

TEST(ParameterScheduleTest, RampsRunFromTheFirstFrameToTheLast) {
    const toolsupport::ParameterCatalogue catalogue = SampleCatalogue();
    ParameterSchedule schedule(catalogue);
    schedule.Assign("Lines=40..240");
    schedule.Assign("Count=0..3");
    schedule.Assign("Offset=-1");
    EXPECT_TRUE(schedule.HasRamps());
    // A ramp's position is frame / (count - 1), so the last frame reaches the end value exactly:
    // frame 2 of 5 is 2/4 of the way, 40 + 0.5 * 200 = 140. The seconds stay at 0 throughout, as
    // they play no part.
    EXPECT_EQ(ValueAt(schedule, SampleLines, 0, 5, 0.0), 40.0f);
    EXPECT_EQ(ValueAt(schedule, SampleLines, 2, 5, 0.0), 140.0f);
    EXPECT_EQ(ValueAt(schedule, SampleLines, 4, 5, 0.0), 240.0f);
    // Integer parameters land on whole numbers: 0.75 rounds to 1.
    EXPECT_EQ(ValueAt(schedule, SampleCount, 1, 5, 0.0), 1.0f);
    // A constant is reported by FixedSettings alone and is left out of the settings of a frame.
    EXPECT_FALSE(ValueAt(schedule, SampleOffset, 1, 5, 0.0).has_value());
    ASSERT_EQ(schedule.FixedSettings().size(), 1u);
    EXPECT_EQ(schedule.FixedSettings()[0].value, -1.0f);
    // One frame shows the start.
    EXPECT_EQ(ValueAt(schedule, SampleLines, 0, 1, 0.0), 40.0f);
}

TEST(ParameterScheduleTest, LaterAssignmentsReplaceEarlierOnesAndPresets) {
    const toolsupport::ParameterCatalogue catalogue = SampleCatalogue();
    ParameterSchedule schedule(catalogue);
    // Three settings of one parameter: a preset, a ramp and a constant. The last one replaces the
    // others whole, so the ramp must be gone and a single fixed setting of 50 remain.
    schedule.Preset(toolsupport::ResolveSetting(catalogue, "Lines", "300"));
    schedule.Assign("Lines=40..240");
    schedule.Assign("Lines=50");
    EXPECT_FALSE(schedule.Animates());
    ASSERT_EQ(schedule.FixedSettings().size(), 1u);
    EXPECT_EQ(schedule.FixedSettings()[0].value, 50.0f);
}

TEST(ParameterScheduleTest, KeyframesInterpolateNumbersAndHoldEverythingElse) {
    const toolsupport::ParameterCatalogue catalogue = SampleCatalogue();
    ParameterSchedule schedule(catalogue);
    // Out of time order on purpose; two keyframes at 4 s make a jump there.
    schedule.AddKeyframes({{2.0, "Lines", "200", "k:1"},
                           {0.0, "Lines", "100", "k:2"},
                           {4.0, "Lines", "300", "k:3"},
                           {4.0, "Lines", "50", "k:4"},
                           {1.0, "Render Scale", "50%", "k:5"},
                           {3.0, "Render Scale", "Full", "k:6"}});
    // Second 1 is halfway from 100 to 200, and second 3 halfway from 200 to 300, the first
    // keyframe at 4 s. From 4 s on the later of the two holds, so sorting by time must keep the
    // given order of equal times.
    const std::vector<std::pair<double, float>> lines{{0.0, 100.0f}, {1.0, 150.0f}, {2.0, 200.0f},
                                                      {3.0, 250.0f}, {4.0, 50.0f},  {9.0, 50.0f}};
    for (const auto& [seconds, value] : lines)
        EXPECT_EQ(ValueAt(schedule, SampleLines, 0, 1, seconds), value) << seconds;
    // An option cannot be interpolated: "50%" is element 3 and holds until "Full", element 1,
    // takes over at exactly 3 s. The first keyframe also applies before its own time, as second 0
    // shows.
    const std::vector<std::pair<double, float>> scale{
        {0.0, 3.0f}, {1.0, 3.0f}, {2.9, 3.0f}, {3.0, 1.0f}, {5.0, 1.0f}};
    for (const auto& [seconds, value] : scale)
        EXPECT_EQ(ValueAt(schedule, SampleRenderScale, 0, 1, seconds), value) << seconds;
}

TEST(ParameterScheduleTest, RefusesWhatCannotBeScheduled) {
    const toolsupport::ParameterCatalogue catalogue = SampleCatalogue();
    const std::vector<std::pair<std::string, std::string>> assignments{
        {"Invert=0..1", "only number parameters ramp"},
        {"Lines=40..500", "outside the range 30 to 400"},
        {"Lines=a..b", "expected a number"},
        {"Lnes=1..2", "unknown parameter"}};
    for (const auto& [assignment, message] : assignments) {
        // A new schedule for each case, so that nothing a refused assignment left behind can
        // affect the next.
        ParameterSchedule schedule(catalogue);
        try {
            schedule.Assign(assignment);
            ADD_FAILURE() << "accepted " << assignment;
        } catch (const SettingError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    ParameterSchedule schedule(catalogue);
    // Among assignments the later one wins, but a constant and keyframes for the same parameter
    // are a conflict and must be refused.
    schedule.Assign("Lines=50");
    try {
        schedule.AddKeyframes({{0.0, "Lines", "60", "keys.csv:3"}});
        ADD_FAILURE() << "a parameter set twice was accepted";
    } catch (const SettingError& error) {
        // Finding the text at position 0 means the message starts with the keyframe's own origin,
        // which leads the user to the offending line.
        EXPECT_EQ(std::string(error.what()).rfind("keys.csv:3: Lines is set by --set too", 0), 0u)
            << error.what();
    }
    // Text parameters take ".." as text.
    ParameterSchedule text(catalogue);
    text.Assign("Caption=a..b");
    EXPECT_EQ(text.FixedSettings()[0].text, "a..b");
}

} // namespace
} // namespace tooltest
