#include "SettingsFiles.h"
#include "ScratchFolder.h"
#include "ToolError.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using toolsupport::Keyframe;

class SettingsFilesTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(keys[1].seconds, 90.0);
    EXPECT_EQ(keys[1].name, "Render Scale");
    EXPECT_EQ(keys[1].where, path.string() + ":5");
    EXPECT_EQ(keys[2].value, "a, \"quoted\" text");
}

TEST_F(SettingsFilesTest, JsonKeyframesTakeNumbersBooleansAndTexts) {
    const auto path = Write("keys.json", R"([{"time": 0.5, "name": "Lines", "value": 40.25},
        {"time": "0:01", "name": "Invert", "value": false},
        {"time": 2, "name": "Render Scale", "value": "Full"}])");
    const std::vector<Keyframe> keys = toolsupport::ReadKeyframes(path);
    ASSERT_EQ(keys.size(), 3u);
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
    EXPECT_EQ(preset.values,
              (std::vector<std::pair<std::string, std::string>>{
                  {"Lines", "77"}, {"Invert", "on"}, {"Render_Scale", "50%"}, {"Mix", "0.25"}}));
}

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
        FAIL() << "accepted";
    } catch (const toolsupport::ToolError& error) {
        EXPECT_EQ(error.Code(), toolsupport::ExitCode::BadCommandLine);
        const std::string message = error.what();
        // Line numbers as compilers give them: "keys.csv:2: ...".
        EXPECT_EQ(message.rfind(path.string() + GetParam().where + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsFileTest,
    ::testing::Values(BadFile{"keys.csv", "0,Lines\n", ":1", "expected time,name,value"},
                      BadFile{"keys.csv", "t,n,v\nsoon,Lines,3\n", ":2", "\"soon\" is no time"},
                      BadFile{"keys.csv", "0,Lines,\"open\n", ":1", "expected"},
                      BadFile{"keys.csv", "# nothing\n", "", "no keyframes"},
                      BadFile{"keys.json", "[{\"time\": 0}]", "", "entry 1 needs"},
                      BadFile{"keys.json", "[{\"time\": -1, \"name\": \"Lines\", \"value\": 3}]",
                              "", "entry 1: the time"},
                      BadFile{"keys.json", "[{\"time\": 0, \"name\": \"Lines\", \"value\": [3]}]",
                              "", "entry 1: the value"},
                      BadFile{"keys.json", "[{\"time\": 0,", "", "not valid JSON"},
                      BadFile{"preset.json", "{\"Lines\": 3}", "", "\"parameters\""},
                      BadFile{"preset.json", "{\"parameters\": {\"Lines\": null}}", "",
                              "\"Lines\""}));

TEST_F(SettingsFilesTest, MissingFileIsNamed) {
    EXPECT_THROW(toolsupport::ReadKeyframes(folder / "none.csv"), toolsupport::ToolError);
    EXPECT_THROW(toolsupport::ReadPreset(folder / "none.json"), toolsupport::ToolError);
}

} // namespace
