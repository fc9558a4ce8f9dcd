/*
 * Exercises FF_GET_PARAMETER_EVENTS on a probe instance that starts each test with two entries
 * pending. PendingCount asks without an array, which leaves the flags alone, while Collect takes
 * records and clears what it took. The order of these calls within a test therefore decides what
 * each one sees.
 */
#include "ProbeInstanceTest.h"
#include "TestPluginProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testplugin;

// Mode "Wild" renames Count (display-name flag) and hides Picture (visibility flag): two entries
// with pending flags, Count first in table order.
class ProbeEventsTest : public ProbeInstanceTest {
protected:
    void SetUp() override {
        ProbeInstanceTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked before session is used.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(session->SetParameter(ProbeMode, ProbeModeWild), FF_SUCCESS);
    }

    uint32_t PendingCount() {
        // The odd starting count shows up in the result if the call never writes it.
        EventListStruct list{0xDEAD, nullptr};
        EXPECT_EQ(Call(FF_GET_PARAMETER_EVENTS, &list), FF_SUCCESS);
        return list.count;
    }

    std::vector<EventRecordStruct> Collect(uint32_t capacity) {
        // One marked record beyond the capacity reveals an overrun.
        std::vector<EventRecordStruct> records(capacity + 1, EventRecordStruct{0xEEEE, 0xEEEE});
        EventListStruct list{capacity, records.data()};
        EXPECT_EQ(Call(FF_GET_PARAMETER_EVENTS, &list), FF_SUCCESS);
        EXPECT_EQ(records[capacity].paramIndex, 0xEEEEu) << "written past the capacity";
        // The call replaced the capacity with the number of records written. With capacity 4 and
        // one entry pending, five records shrink to one.
        records.resize(list.count);
        return records;
    }
};

TEST_F(ProbeEventsTest, NullArrayCountsWithoutClearing) {
    EXPECT_EQ(PendingCount(), 2u);
    EXPECT_EQ(PendingCount(), 2u);
}

TEST_F(ProbeEventsTest, CapacityOneReportsTheFirstInTableOrderAndKeepsTheSecond) {
    const std::vector<EventRecordStruct> first = Collect(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].paramIndex, static_cast<uint32_t>(ProbeCount));
    EXPECT_EQ(first[0].eventFlags, FF_EVENT_FLAG_DISPLAY_NAME);
    EXPECT_EQ(PendingCount(), 1u);

    // Room for four, yet only Picture is left, because the first collection cleared Count.
    const std::vector<EventRecordStruct> second = Collect(4);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].paramIndex, static_cast<uint32_t>(ProbePicture));
    EXPECT_EQ(second[0].eventFlags, FF_EVENT_FLAG_VISIBILITY);
    EXPECT_EQ(PendingCount(), 0u);
}

TEST_F(ProbeEventsTest, CapacityZeroWritesNothingAndClearsNothing) {
    EXPECT_TRUE(Collect(0).empty());
    EXPECT_EQ(PendingCount(), 2u);
}

TEST_F(ProbeEventsTest, PluginMayRaiseFlagsJustBeforeCollection) {
    // Drops the lines logged during set-up, so only the collection's own call remains.
    calls.Take();
    PendingCount();
    EXPECT_EQ(calls.Take(), std::vector<std::string>{"UpdateParameterEvents"});
}

TEST_F(ProbeEventsTest, InstanceChangesReachTheHostOnlyThroughInstanceCodes) {
    // The instance's own table: Picture hidden.
    EXPECT_EQ(Call(FF_GET_PARAMETER_VISIBILITY, ProbePicture), 0u);
    // The prototype's: unchanged.
    EXPECT_EQ(library->Call(FF_GET_PARAMETER_VISIBILITY, ProbePicture), 1u);
}

} // namespace
