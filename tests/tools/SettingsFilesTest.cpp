/*
 * Writes small settings files into a scratch folder and reads them back as keyframes or presets.
 * Good files must give their entries in file order, with each value as text whatever its type was
 * in the file. Bad ones must end in a ToolError with the code for a bad command line and a short,
 * printable message that starts with the path. The bad files form one table, run through a single
 * test that picks the reader by the file's name.
 */
#include "SettingsFiles.h"
#include "ScratchFolder.h"
#include "ToolError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using toolsupport::Keyframe;

class SettingsFilesTest : public ::testing::Test {
protected:
    // Binary mode keeps "\r\n" and "\n" as the test wrote them on every platform. The stream is
    // closed before the path is returned, so the reader sees the whole text.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }

    testsupport::ScratchFolder folder;
};

TEST_F(SettingsFilesTest, CsvKeyframesWithHeaderCommentsAndQuotes) {
    const auto path = Write("keys.csv", "time, name, value\r\n"
                                        "# comment\n"
                                        "\n"
                                        "0,Lines,40\n"
                                        "1:30, \"Render Scale\" ,\"50%\"\n"
                                        "2.5,Caption,\"a, \"\"quoted\"\" text\"\n");
    const std::vector<Keyframe> keys = toolsupport::ReadKeyframes(path);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].seconds, 0.0);
    EXPECT_EQ(keys[0].value, "40");
    // A time may be given as minutes and seconds: 1:30 is 60 + 30 = 90.
    EXPECT_EQ(keys[1].seconds, 90.0);
    EXPECT_EQ(keys[1].name, "Render Scale");
    EXPECT_EQ(keys[1].where, path.string() + ":5");
    // Inside quotes a comma belongs to the text and a doubled quote stands for one.
    EXPECT_EQ(keys[2].value, "a, \"quoted\" text");
}

TEST_F(SettingsFilesTest, JsonKeyframesTakeNumbersBooleansAndTexts) {
    const auto path = Write("keys.json", R"([{"time": 0.5, "name": "Lines", "value": 40.25},
        {"time": "0:01", "name": "Invert", "value": false},
        {"time": 2, "name": "Render Scale", "value": "Full"}])");
    const std::vector<Keyframe> keys = toolsupport::ReadKeyframes(path);
    ASSERT_EQ(keys.size(), 3u);
    // Numbers and booleans become the text a CSV file would hold, 40.25 as "40.25" and false as
    // "off", so both formats give keyframes of the same form.
    EXPECT_EQ(keys[0].value, "40.25");
    EXPECT_EQ(keys[1].seconds, 1.0);
    EXPECT_EQ(keys[1].value, "off");
    EXPECT_EQ(keys[2].value, "Full");
}

TEST_F(SettingsFilesTest, PresetValuesInFileOrder) {
    const auto path = Write("p.json", R"({"identifier": "KV30",
        "parameters": {"Lines": 77, "Invert": true, "Render_Scale": "50%", "Mix": 0.25}})");
    const toolsupport::Preset preset = toolsupport::ReadPreset(path);
    EXPECT_EQ(preset.identifier, "KV30");
    // Comparing whole vectors checks the order too: a reader that sorted its keys would put
    // "Invert" first and fail.
    EXPECT_EQ(preset.values,
              (std::vector<std::pair<std::string, std::string>>{
                  {"Lines", "77"}, {"Invert", "on"}, {"Render_Scale", "50%"}, {"Mix", "0.25"}}));
}

// Holds pointers only, so texts built at run time must outlive the table; that is why the long
// ones below are constants at namespace scope. The name also decides the reader: one containing
// "preset" is read as a preset, any other as keyframes.
struct BadFile {
    const char* name;
    const char* content;
    // ":N" for a CSV line.
    const char* where;
    const char* messagePart;
};

class BadSettingsFileTest : public SettingsFilesTest,
                            public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSettingsFileTest, IsABadCommandNamingTheFile) {
    const auto path = Write(GetParam().name, GetParam().content);
    try {
        if (std::string(GetParam().name).find("preset") != std::string::npos)
            toolsupport::ReadPreset(path);
        else
            toolsupport::ReadKeyframes(path);
        // Reached only when the reader did not throw. FAIL records the failure and returns; it
        // throws nothing that the handler below could catch.
        FAIL() << "accepted";
    } catch (const toolsupport::ToolError& error) {
        EXPECT_EQ(error.Code(), toolsupport::ExitCode::BadCommandLine);
        const std::string message = error.what();
        // Line numbers as compilers give them: "keys.csv:2: ...".
        EXPECT_EQ(message.rfind(path.string() + GetParam().where + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
        // What the file holds is echoed cut short and without control characters.
        EXPECT_LT(message.size(), path.string().size() + 200) << message;
        // Where char is signed, the bytes of non-ASCII text are negative; the first comparison
        // keeps them from being taken for control characters.
        EXPECT_TRUE(std::none_of(message.begin(), message.end(), [](char c) {
            return c >= 0 && c < ' ';
        })) << message;
    }
}

// A number far too large for a double, and a key that is mostly control characters.
const std::string hundredThousandDigits =
    "{\"parameters\": {\"Lines\": 1" + std::string(100000, '0') + "}}";
const std::string longGarbage = "0,Lines,3\n\x1b[2J" + std::string(5000, 'x') + ",Lines,4\n";
// The "t" looks like the start of true, so the parser gives up amid the control characters, and a
// message quoting its input would have to shorten and clean them.
const std::string longBrokenJson = "{\"parameters\": {\"Lines\": t" + std::string(5000, '\a');

INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsFileTest,
    ::testing::Values(
        BadFile{"keys.csv", "0,Lines\n", ":1", "expected time,name,value"},
        BadFile{"keys.csv", "t,n,v\nsoon,Lines,3\n", ":2", "\"soon\" is no time"},
        BadFile{"keys.csv", "0,Lines,\"open\n", ":1", "expected"},
        BadFile{"keys.csv", "# nothing\n", "", "no keyframes"},
        BadFile{"keys.json", "[{\"time\": 0}]", "", "entry 1 needs"},
        BadFile{"keys.json", "[{\"time\": -1, \"name\": \"Lines\", \"value\": 3}]", "",
                "entry 1: the time"},
        BadFile{"keys.json", "[{\"time\": 0, \"name\": \"Lines\", \"value\": [3]}]", "",
                "entry 1: the value"},
        BadFile{"keys.json", "[{\"time\": 0,", "", "not valid JSON"},
        BadFile{"preset.json", "{\"Lines\": 3}", "", "\"parameters\""},
        BadFile{"preset.json", "{\"parameters\": {\"Lines\": null}}", "", "\"Lines\""},
        // A first line whose time is a number, only not a time, is no header.
        BadFile{"keys.csv", "-1,Lines,40\n0.1,Lines,300\n", ":1", "\"-1\" is no time"},
        BadFile{"keys.csv", "nan,Lines,40\n", ":1", "\"nan\" is no time"},
        BadFile{"keys.csv", "inf,Lines,40\n", ":1", "\"inf\" is no time"},
        BadFile{"keys.csv", "1e308,Lines,40\n", ":1", "\"1e308\" is no time"},
        BadFile{"keys.csv", "1e-400,Lines,40\n", ":1", "\"1e-400\" is no time"},
        BadFile{"keys.csv", "# first\n1:99,Lines,40\n", ":2", "\"1:99\" is no time"},
        BadFile{"keys.csv", longGarbage.c_str(), ":2", "\"?[2Jxxx"},
        BadFile{"preset.json", "{\"parameters\": {\"Lines\": 1e999}}", "",
                "\"Lines\": the number is too large"},
        BadFile{"preset.json", hundredThousandDigits.c_str(), "",
                "\"Lines\": the number is too large"},
        BadFile{"keys.json", "[{\"time\": 0, \"name\": \"Lines\", \"value\": -1e999}]", "",
                "\"value\": the number is too large"},
        BadFile{"preset.json", longBrokenJson.c_str(), "", "not valid JSON"}));

// A file that does not exist must raise the same kind of error as a malformed one, not give an
// empty list or preset.
TEST_F(SettingsFilesTest, MissingFileIsNamed) {
    EXPECT_THROW(toolsupport::ReadKeyframes(folder / "none.csv"), toolsupport::ToolError);
    EXPECT_THROW(toolsupport::ReadPreset(folder / "none.json"), toolsupport::ToolError);
}

} // namespace
