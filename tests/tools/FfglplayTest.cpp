// ffglplay run as a real process on a virtual X display (Xvfb, GLX on Mesa), driven by xdotool
// where a user would use the keyboard and the mouse. Each test starts its own display, so that
// tests run in parallel.
#include "CrashesStaySignals.h"
#include "FfglrenderRun.h"
#include "ImageComparison.h"
#include "ImageFile.h"
#include "TestPluginProtocol.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <thread>
#include <tuple>

namespace tooltest {
namespace {

namespace fs = std::filesystem;
using headless::Image;
using toolsupport::ChildProcess;
using toolsupport::ChildRun;
using toolsupport::RunChild;

// An X server of its own: Xvfb chooses a free display number and says which.
class VirtualDisplay {
public:
    VirtualDisplay()
        : server(ChildProcess::Start(
              // No reset when the last client leaves, which a test between two players would meet.
              {"Xvfb", "-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp",
               "-noreset"},
              ChildProcess::Input::Null, ChildProcess::Output::Pipe)) {
        const std::optional<std::string> number = server.ReadLine();
        if (number && !number->empty())
            name = ":" + *number;
    }

    const std::string& Name() const { return name; }
    toolsupport::EnvironmentChanges Environment() const {
        return {{"DISPLAY", name},
                {"MESA_SHADER_CACHE_DISABLE", "true"},
#ifdef KORVO_PLAYER_WITHOUT_LEAK_CHECK
                // A GLX window and context leave about 100 bytes that X11 and Mesa allocate
                // without frame pointers, so no suppression can name their library; memory
                // errors and undefined behaviour are still caught.
                {"ASAN_OPTIONS", "detect_leaks=0:check_initialization_order=1:strict_init_order=1"}
#endif
        };
    }

private:
    ChildProcess server;
    std::string name;
};

// The output region from the player's "output: X Y W H" line (window pixels from the top left).
struct Region {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

std::optional<Region> OutputRegion(const std::string& output) {
    std::smatch match;
    static const std::regex line(R"(output: (\d+) (\d+) (\d+) (\d+))");
    if (!std::regex_search(output, match, line))
        return std::nullopt;
    return Region{
        static_cast<uint32_t>(std::stoul(match[1])), static_cast<uint32_t>(std::stoul(match[2])),
        static_cast<uint32_t>(std::stoul(match[3])), static_cast<uint32_t>(std::stoul(match[4]))};
}

// The region of a window picture (rows from the bottom) given from the top left.
Image Crop(const Image& window, const Region& region) {
    Image part(region.width, region.height);
    const uint32_t bottom = window.Height() - region.y - region.height;
    for (uint32_t y = 0; y < region.height; ++y)
        for (uint32_t x = 0; x < region.width; ++x)
            part.SetPixel(x, y, window.Pixel(region.x + x, bottom + y));
    return part;
}

// Pixels of the banner's red, which only a shown problem paints.
size_t BannerPixels(const Image& window) {
    size_t count = 0;
    for (uint32_t y = 0; y < window.Height(); ++y)
        for (uint32_t x = 0; x < window.Width(); ++x) {
            const headless::Rgba8 pixel = window.Pixel(x, y);
            count += pixel.r > 150 && pixel.g < 40 && pixel.b < 40 ? 1 : 0;
        }
    return count;
}

// A pixel of a window picture (rows from the bottom) at a place given from the top left.
headless::Rgba8 PixelFromTop(const Image& window, uint32_t x, uint32_t y) {
    return window.Pixel(x, window.Height() - 1 - y);
}

bool Near(headless::Rgba8 pixel, headless::Rgba8 colour, int tolerance) {
    return std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
           std::abs(pixel.b - colour.b) <= tolerance;
}

// A pixel of the grey line Dear ImGui's dark style plots, alone or blended with the plot's blue
// frame: neither its white text, nor its blue widgets, nor a picture of one saturated colour.
bool IsPlotLine(headless::Rgba8 pixel) {
    return pixel.r >= 90 && pixel.r <= 190 && pixel.b - pixel.r <= 20 && pixel.g - pixel.r <= 15;
}

// The most columns with a plot line pixel within one band of rows as high as a graph.
size_t GraphLineColumns(const Image& window) {
    constexpr uint32_t bandHeight = 60, bandStep = 10;
    size_t most = 0;
    for (uint32_t top = 0; top + bandHeight <= window.Height(); top += bandStep) {
        size_t columns = 0;
        for (uint32_t x = 0; x < window.Width(); ++x) {
            bool line = false;
            for (uint32_t y = top; y < top + bandHeight && !line; ++y)
                line = IsPlotLine(window.Pixel(x, y));
            columns += line ? 1 : 0;
        }
        most = std::max(most, columns);
    }
    return most;
}

// The smallest rectangle, from the top left, holding every pixel of that colour.
std::optional<Region> ColourBox(const Image& window, headless::Rgba8 colour) {
    std::optional<Region> box;
    uint32_t right = 0, bottom = 0;
    for (uint32_t y = 0; y < window.Height(); ++y)
        for (uint32_t x = 0; x < window.Width(); ++x) {
            if (!Near(PixelFromTop(window, x, y), colour, 2))
                continue;
            if (!box)
                box = Region{x, y, 0, 0};
            box->x = std::min(box->x, x);
            box->y = std::min(box->y, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    if (box) {
        box->width = right - box->x + 1;
        box->height = bottom - box->y + 1;
    }
    return box;
}

size_t PixelsNear(const Image& window, const Region& region, headless::Rgba8 colour) {
    size_t count = 0;
    for (uint32_t y = region.y; y < region.y + region.height; ++y)
        for (uint32_t x = region.x; x < region.x + region.width; ++x)
            count += Near(PixelFromTop(window, x, y), colour, 2) ? 1 : 0;
    return count;
}

// How wide the first run of text is in a region: columns with near-white pixels, gaps up to a
// glyph wide (around a decimal point) counted in. A slider's value is the first text in its widget.
uint32_t FirstTextWidth(const Image& window, const Region& region) {
    constexpr uint32_t widestGap = 8;
    std::optional<uint32_t> start;
    uint32_t end = 0;
    for (uint32_t x = region.x; x < region.x + region.width; ++x) {
        bool text = false;
        for (uint32_t y = region.y; y < region.y + region.height && !text; ++y) {
            const headless::Rgba8 pixel = PixelFromTop(window, x, y);
            text = pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
        }
        if (!text)
            continue;
        if (start && x - end > widestGap)
            break;
        if (!start)
            start = x;
        end = x;
    }
    return start ? end - *start + 1 : 0;
}

// Where --print-widgets said each widget is.
std::map<std::string, Region> WidgetPlaces(const std::string& output) {
    std::map<std::string, Region> places;
    static const std::regex line(R"(widget: (\S+) (\d+) (\d+) (\d+) (\d+))");
    for (auto match = std::sregex_iterator(output.begin(), output.end(), line);
         match != std::sregex_iterator(); ++match)
        places[(*match)[1]] = Region{static_cast<uint32_t>(std::stoul((*match)[2])),
                                     static_cast<uint32_t>(std::stoul((*match)[3])),
                                     static_cast<uint32_t>(std::stoul((*match)[4])),
                                     static_cast<uint32_t>(std::stoul((*match)[5]))};
    return places;
}

class FfglplayTest : public FfglrenderVideoTest {
protected:
    void SetUp() override {
        for (const char* program : {"Xvfb", "xdotool"})
            if (!ChildProcess::IsAvailable(program))
                GTEST_SKIP() << program << " is not installed";
        FfglrenderVideoTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    }

    std::vector<std::string> Player(const std::vector<std::string>& arguments) const {
        std::vector<std::string> argv{FFGLPLAY_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return argv;
    }
    ChildRun Play(const std::vector<std::string>& arguments,
                  const toolsupport::EnvironmentChanges& more = {}) const {
        toolsupport::EnvironmentChanges environment = display.Environment();
        environment.insert(environment.end(), more.begin(), more.end());
        return RunChild(Player(arguments), ChildProcess::Output::Pipe, environment);
    }
    ChildProcess Start(const std::vector<std::string>& arguments) const {
        return ChildProcess::Start(Player(arguments), ChildProcess::Input::Null,
                                   ChildProcess::Output::Pipe, display.Environment());
    }
    // xdotool on this display; the player's window has the focus.
    void Drive(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "xdotool");
        const ChildRun run = RunChild(arguments, ChildProcess::Output::Pipe, display.Environment());
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
    }
    void FocusPlayer() const {
        Drive({"search", "--sync", "--name", "^ffglplay$", "windowfocus", "--sync", "%1"});
    }
    // One picture from an ffmpeg lavfi source.
    void MakePicture(const std::string& lavfiSource, const std::string& name) const {
        const ChildRun made = RunChild({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f",
                                        "lavfi", "-i", lavfiSource, "-frames:v", "1", Work(name)});
        ASSERT_EQ(made.exitStatus, 0) << made.errors;
    }
    // The display's environment with an ffmpeg first on the PATH that decodes with these bash
    // lines, the decoder's arguments in "$@"; the ffmpeg after it on the PATH does the rest.
    toolsupport::EnvironmentChanges WithStandInDecoder(const std::string& decoding) const {
        fs::create_directory(Work("decoder"));
        WriteText(Work("decoder/ffmpeg"),
                  "#!/bin/bash\n"
                  "PATH=${PATH#*:}\n"
                  "[[ \" $* \" == *\" image2pipe \"* ]] || exec ffmpeg \"$@\"\n" +
                      decoding + "\n");
        fs::permissions(Work("decoder/ffmpeg"), fs::perms::owner_all);
        toolsupport::EnvironmentChanges environment = display.Environment();
        environment.emplace_back("PATH", Work("decoder") + ":" + std::getenv("PATH"));
        return environment;
    }
    // Output lines until one that starts with prefix (which is answered), or the end.
    static std::string LineStarting(ChildProcess& player, const std::string& prefix) {
        while (const std::optional<std::string> line = player.ReadLine())
            if (line->compare(0, prefix.size(), prefix) == 0)
                return *line;
        return {};
    }

    VirtualDisplay display;
};

TEST_F(FfglplayTest, PlaysAClipAsFfglrenderRendersItAndQuits) {
    // 96x72 pictures: the window shows the output one pixel per pixel.
    MakeClip({"-frames:v", "40", "-vf", "scale=96:72"});
    const ChildRun played =
        Play({"--lockstep", "--hide-panel", "--size", "96x72", "--frames", "30", "--screenshot",
              Work("window.png"), "--record", Work("recorded.mp4"), Work("clip.mp4")});
    ASSERT_EQ(played.exitStatus, 0) << played.errors;
    EXPECT_NE(played.output.find("played 30 frames"), std::string::npos) << played.output;
    EXPECT_NE(Probe(Work("recorded.mp4")).find("nb_read_frames=30"), std::string::npos);
    const std::optional<Region> region = OutputRegion(played.output);
    ASSERT_TRUE(region) << played.output;
    EXPECT_EQ(region->width, 96u);
    EXPECT_EQ(region->height, 72u);

    const ChildRun rendered = Run({"-q", "--frames", "30", Work("clip.mp4"), Work("frames/")});
    ASSERT_EQ(rendered.exitStatus, 0) << rendered.errors;
    // One 8-bit step for the driver's rounding, as the GL tests allow.
    EXPECT_TRUE(testsupport::ImagesMatch(Crop(headless::ReadPng(Work("window.png")), *region),
                                         headless::ReadPng(Work("frames/clip_0030.png")), {1, 0.05},
                                         "ffglplay-frame-30"));
}

TEST_F(FfglplayTest, KeysPauseAndStepTheClip) {
    MakeClip({"-frames:v", "40"});
    // Real time at the clip's 10 frames per second; --frames ends a player that the keys miss.
    ChildProcess player = Start({"--hide-panel", "--size", "160x120", "--frames", "300", "--plugin",
                                 testPlugins + "/KorvoTestProbe.so", Work("clip.mp4")});
    ASSERT_EQ(LineStarting(player, "ready"), "ready");
    FocusPlayer();
    Drive({"key", "space"});
    const std::string paused = LineStarting(player, "paused at frame ");
    ASSERT_FALSE(paused.empty());
    const int frame = std::stoi(paused.substr(std::string("paused at frame ").size()));
    for (const auto& [key, expected] : std::vector<std::pair<std::string, int>>{
             {"Right", frame + 1}, {"Right", frame + 2}, {"Left", frame + 1}}) {
        Drive({"key", key});
        const std::string line = LineStarting(player, "frame ");
        ASSERT_FALSE(line.empty()) << key;
        EXPECT_EQ(std::stoi(line.substr(6)), expected) << key << ": " << line;
    }
    Drive({"key", "Escape"});
    player.ReadAll();
    EXPECT_EQ(player.Finish(), 0) << player.Errors();
}

TEST_F(FfglplayTest, DraggingASliderChangesThePictureAndThePreset) {
    MakePicture("testsrc=size=128x96", "still.png");
    const std::vector<std::string> common{"--lockstep", "--size", "640x360", Work("still.png")};
    std::vector<std::string> untouched{
        "--frames", "3", "--screenshot", Work("before.png"), "--save-preset", Work("before.json")};
    untouched.insert(untouched.end(), common.begin(), common.end());
    const ChildRun first = Play(untouched);
    ASSERT_EQ(first.exitStatus, 0) << first.errors;

    // --frames ends a player that the mouse misses.
    std::vector<std::string> dragged{"--print-widgets", "--frames",        "600",
                                     "--screenshot",    Work("after.png"), "--save-preset",
                                     Work("after.json")};
    dragged.insert(dragged.end(), common.begin(), common.end());
    ChildProcess player = Start(dragged);
    const std::string widget = LineStarting(player, "widget: Lines ");
    ASSERT_FALSE(widget.empty());
    std::istringstream place(widget.substr(std::string("widget: Lines ").size()));
    int x = 0, y = 0, width = 0, height = 0;
    place >> x >> y >> width >> height;
    FocusPlayer();
    // From the handle's middle to the slider's left end: Lines goes to its low end.
    const std::string middleY = std::to_string(y + height / 2);
    Drive({"search",
           "--name",
           "^ffglplay$",
           "mousemove",
           "--window",
           "%1",
           std::to_string(x + width / 2),
           middleY,
           "mousedown",
           "1",
           "mousemove",
           "--window",
           "%1",
           std::to_string(x + 1),
           middleY,
           "sleep",
           "0.5",
           "mouseup",
           "1",
           "sleep",
           "0.5",
           "key",
           "Escape"});
    player.ReadAll();
    EXPECT_EQ(player.Finish(), 0) << player.Errors();

    const nlohmann::json before = nlohmann::json::parse(FileBytes(Work("before.json")));
    const nlohmann::json after = nlohmann::json::parse(FileBytes(Work("after.json")));
    EXPECT_EQ(before["parameters"]["Lines"], 140);
    EXPECT_LT(after["parameters"]["Lines"].get<double>(), 60.0) << after.dump();
    // Right of the panel, where the output shows.
    const Region picture{400, 40, 200, 280};
    EXPECT_GT(DifferingPixels(Crop(headless::ReadPng(Work("before.png")), picture),
                              Crop(headless::ReadPng(Work("after.png")), picture)),
              1000u);
    // The look goes to ffglrender through the preset as it is.
    const ChildRun carried =
        Run({"--preset", Work("after.json"), "--save-preset", Work("carried.json")});
    ASSERT_EQ(carried.exitStatus, 0) << carried.errors;
    EXPECT_EQ(FileBytes(Work("carried.json")), FileBytes(Work("after.json")));
}

// What cannot be used is said in the window and on the terminal; the player keeps drawing.
TEST_F(FfglplayTest, ShowsWhatCannotBeUsedWithoutStopping) {
    WriteText(Work("notes.mp4"), "not a video\n");
    MakeClip({"-frames:v", "5"});
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        int exitStatus;
        const char* message;
        toolsupport::EnvironmentChanges environment;
    };
    const std::string probe = testPlugins + "/KorvoTestProbe.so";
    const auto hostile = [](const char* hostility) {
        return testPlugins + "/KorvoTestHostile" + hostility + ".so";
    };
    const std::vector<Case> cases{
        {"broken plugin",
         {"--plugin", testPlugins + "/KorvoTestNoEntry.so", Work("clip.mp4")},
         4,
         "KorvoTestNoEntry.so",
         {}},
        {"plugin refusing an instance",
         {"--plugin", testPlugins + "/KorvoTestRefusing.so", Work("clip.mp4")},
         4,
         "refused FF_INSTANTIATE_GL",
         {}},
        {"plugin failing its frames",
         {"--plugin", probe, Work("clip.mp4")},
         1,
         "the plugin failed to render a frame",
         {{testplugin::ThrowInVariable, "ProcessOpenGL"}}},
        // Each tried in a process of its own before it is played.
        {"plugin crashing while it loads",
         {"--plugin", hostile("CrashWhileInitialising"), Work("clip.mp4")},
         4,
         "the plugin crashed in its trial run (killed by signal 11)",
         {CrashesStaySignals}},
        {"plugin crashing in a frame",
         {"--plugin", testPlugins + "/KorvoTestFlawedCrash.so", Work("clip.mp4")},
         4,
         "the plugin crashed in its trial run (killed by signal 11)",
         {CrashesStaySignals}},
        {"plugin ending the process",
         {"--plugin", hostile("ExitWhileInstantiating"), Work("clip.mp4")},
         4,
         "the plugin ended the process during instantiation (exit status 0)",
         {}},
        {"plugin answering a garbage address",
         {"--plugin", hostile("GarbageInfo"), Work("clip.mp4")},
         4,
         "FF_GET_INFO answered 0x0000000000000010, which cannot be read",
         {}},
        {"plugin claiming 10^8 parameters",
         {"--plugin", hostile("HugeParameterCount"), Work("clip.mp4")},
         4,
         "claims 100000000 parameters",
         {}},
        {"missing file", {Work("missing.mp4")}, 3, "missing.mp4: no such file", {}},
        {"text named .mp4", {Work("notes.mp4")}, 3, "notes.mp4: no whole MP4 or MOV video", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        std::vector<std::string> arguments{
            "--frames", "2", "--size", "480x270", "--screenshot", Work("window.png")};
        arguments.insert(arguments.end(), test.arguments.begin(), test.arguments.end());
        const ChildRun played = Play(arguments, test.environment);
        EXPECT_EQ(played.exitStatus, test.exitStatus) << played.errors;
        EXPECT_NE(played.errors.find(test.message), std::string::npos) << played.errors;
        // ffmpeg's addresses of its own objects say nothing to a user.
        EXPECT_EQ(played.errors.find(" @ 0x"), std::string::npos) << played.errors;
        EXPECT_NE(played.output.find("played 2 frames"), std::string::npos) << played.output;
        EXPECT_GT(BannerPixels(headless::ReadPng(Work("window.png"))), 500u);
    }
}

// An output named on the command line that is a file the player reads, or another of its outputs,
// is refused before anything is played or written.
TEST_F(FfglplayTest, OutputsThatAreItsInputsOrEachOtherAreRefused) {
    MakeClip({"-frames:v", "3"});
    WriteText(Work("look.json"), R"({"parameters": {"Lines": 90}})");
    fs::create_symlink(Work("in.png"), Work("link.png"));
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    for (const Case& c : {
             Case{{"--screenshot", Work("clip.mp4"), Work("clip.mp4")}, "is the input"},
             Case{{"--save-preset", Work("in.png"), Work("in.png")}, "is the input"},
             Case{{"--record", Work("clip.mp4"), Work("clip.mp4")}, "is the input"},
             Case{{"--screenshot", Work("link.png"), Work("in.png")}, "is the input"},
             Case{{"--preset", Work("look.json"), "--save-preset", Work("./look.json"),
                   Work("in.png")},
                  "is the --preset file"},
             Case{{"--screenshot", Work("both.png"), "--save-preset", Work("both.png"),
                   Work("in.png")},
                  "is the --screenshot file too"},
         }) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        const std::map<std::string, std::string> before = work.Contents();
        std::vector<std::string> arguments{"--frames", "3", "--size", "96x72"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ChildRun played = Play(arguments);
        EXPECT_EQ(played.exitStatus, 2) << played.errors;
        EXPECT_NE(played.errors.find(c.message), std::string::npos) << played.errors;
        EXPECT_EQ(work.Contents(), before);
    }
}

// Pixels of the amber of a note, which a source that is waited for or warned about paints.
size_t NotePixels(const Image& window) {
    size_t count = 0;
    for (uint32_t y = 0; y < window.Height(); ++y)
        for (uint32_t x = 0; x < window.Width(); ++x) {
            const headless::Rgba8 pixel = window.Pixel(x, y);
            count += pixel.r > 110 && pixel.r < 170 && pixel.g > 75 && pixel.g < 130 && pixel.b < 40
                         ? 1
                         : 0;
        }
    return count;
}

// A decoder that sends five frames and then nothing (a camera that stalls) or ends in an error (a
// camera that is unplugged): the window draws on with the last frame and says which.
TEST_F(FfglplayTest, ASourceThatStallsOrVanishesDoesNotHoldTheWindow) {
    MakeClip({"-frames:v", "40"});
    struct Case {
        const char* label;
        const char* afterFiveFrames;
        int exitStatus;
        const char* said;
        bool red;
    };
    for (const Case& test : {
             Case{"stalls", "exec sleep 60", 0, "waiting for the source", false},
             Case{"vanishes", "echo 'the device went away' >&2; exit 1", 3,
                  "cannot decode frame 6: the device went away", true},
         }) {
        SCOPED_TRACE(test.label);
        const toolsupport::EnvironmentChanges environment =
            WithStandInDecoder(std::string("ffmpeg \"${@:1:$#-1}\" -frames:v 5 \"${@: -1}\"\n") +
                               test.afterFiveFrames);
        // Ended by its --frames in a few seconds; the timeout only ends a player that hangs.
        const ChildRun played = RunChild({"timeout", "-s", "KILL", "60", FFGLPLAY_PATH, "--frames",
                                          "25", "--size", "320x180", "--hide-panel", "--screenshot",
                                          Work("window.png"), Work("clip.mp4")},
                                         ChildProcess::Output::Pipe, environment);
        EXPECT_EQ(played.exitStatus, test.exitStatus) << played.errors;
        EXPECT_NE((played.output + played.errors).find(test.said), std::string::npos)
            << played.output << played.errors;
        EXPECT_NE(played.output.find("played 25 frames"), std::string::npos) << played.output;
        const std::optional<Region> region = OutputRegion(played.output);
        ASSERT_TRUE(region) << played.output;
        const Image window = headless::ReadPng(Work("window.png"));
        EXPECT_GT((test.red ? BannerPixels(window) : NotePixels(window)), 500u);
        // The last frame stays under the banner: the window's bottom row is the picture's, not
        // the empty window's grey.
        EXPECT_LT(PixelsNear(window, {region->x, region->y + region->height - 1, region->width, 1},
                             {20, 20, 20, 255}),
                  region->width / 2);
    }
}

// The mean loudness ffmpeg measures in that part of a file's sound; empty without sound there.
std::optional<double> MeanVolume(const std::string& path, double start, double seconds) {
    const ChildRun measured = RunChild({"ffmpeg", "-nostdin", "-hide_banner", "-ss",
                                        std::to_string(start), "-t", std::to_string(seconds), "-i",
                                        path, "-vn", "-af", "volumedetect", "-f", "null", "-"});
    std::smatch match;
    static const std::regex line(R"(mean_volume: (-?[0-9.]+) dB)");
    if (!std::regex_search(measured.errors, match, line))
        return std::nullopt;
    return std::stod(match[1]);
}

uint64_t VideoPackets(const std::string& path) {
    const ChildRun counted =
        RunChild({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets",
                  "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", path});
    return counted.exitStatus == 0 ? std::stoull(counted.output) : 0;
}

// A 1.2 s clip with a tone played for 30 frames in lockstep: every frame played is recorded, the
// count said is the file's, and the tone goes on through both loops.
TEST_F(FfglplayTest, ALockstepRecordingKeepsEveryFrameAndTheSoundThroughLoops) {
    const ChildRun made =
        RunChild({"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                  "testsrc=size=32x24:rate=10:duration=1.2", "-f", "lavfi", "-i",
                  "sine=frequency=440:duration=1.2", "-pix_fmt", "yuv420p", Work("tone.mp4")});
    ASSERT_EQ(made.exitStatus, 0) << made.errors;
    const ChildRun played = Play({"--lockstep", "--frames", "30", "--size", "96x72", "--record",
                                  Work("rec.mp4"), Work("tone.mp4")});
    ASSERT_EQ(played.exitStatus, 0) << played.errors;
    EXPECT_NE(played.output.find("recorded 30 frames: "), std::string::npos) << played.output;
    EXPECT_EQ(VideoPackets(Work("rec.mp4")), 30u);
    EXPECT_NEAR(StreamSeconds(Work("rec.mp4"), "audio"), 3.0, 0.1);
    const std::optional<double> thirdPass = MeanVolume(Work("rec.mp4"), 2.5, 0.4);
    ASSERT_TRUE(thirdPass) << "no sound after the second loop";
    EXPECT_GT(*thirdPass, -30.0);
}

// A decoder that keeps up with half the clip's rate: the recording at the clip's rate lasts as
// long as the recording ran, showing each picture for as long as the window did.
TEST_F(FfglplayTest, ARealTimeRecordingRunsWithTheClock) {
    MakeClip({"-frames:v", "60", "-r", "20"});
    const toolsupport::EnvironmentChanges environment =
        WithStandInDecoder("exec ffmpeg -readrate 0.5 \"$@\"");
    ChildProcess player =
        ChildProcess::Start(Player({"--size", "96x72", "--hide-panel", "--frames", "2000",
                                    "--record", Work("rec.mp4"), Work("clip.mp4")}),
                            ChildProcess::Input::Null, ChildProcess::Output::Pipe, environment);
    using Clock = std::chrono::steady_clock;
    ASSERT_FALSE(LineStarting(player, "recording: ").empty());
    const Clock::time_point started = Clock::now();
    ASSERT_EQ(LineStarting(player, "ready"), "ready");
    std::this_thread::sleep_for(std::chrono::seconds(3));
    FocusPlayer();
    const Clock::time_point stopping = Clock::now();
    Drive({"key", "r"});
    const std::string recorded = LineStarting(player, "recorded ");
    const Clock::time_point stopped = Clock::now();
    Drive({"key", "Escape"});
    player.ReadAll();
    EXPECT_EQ(player.Finish(), 0) << player.Errors();
    ASSERT_FALSE(recorded.empty()) << player.Errors();
    const uint64_t frames = std::stoull(recorded.substr(std::string("recorded ").size()));
    EXPECT_EQ(frames, VideoPackets(Work("rec.mp4")));
    const auto seconds = [](Clock::duration span) {
        return std::chrono::duration<double>(span).count();
    };
    // Bounds on when the recording started and ended, a frame of slack each way.
    EXPECT_GE(static_cast<double>(frames) / 20.0, seconds(stopping - started) - 0.05);
    EXPECT_LE(static_cast<double>(frames) / 20.0, seconds(stopped - started) + 0.05);
}

// An output that cannot be written is refused at the start, not found out at the end of a show.
TEST_F(FfglplayTest, OutputsIntoFoldersThatCannotTakeThemAreRefused) {
    WriteText(Work("notes.txt"), "a file, not a folder\n");
    for (const auto& [option, path, message] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"--record", Work("missing/rec.mp4"), "--record: no such folder: " + Work("missing")},
             {"--record", Work("notes.txt/rec.mp4"), "--record: no such folder"},
             {"--screenshot", Work("missing/window.png"), "--screenshot: no such folder"},
             {"--save-preset", Work("missing/look.json"), "--save-preset: no such folder"},
         }) {
        SCOPED_TRACE(option + " " + path);
        const std::map<std::string, std::string> before = work.Contents();
        const ChildRun played = Play({"--frames", "3", "--size", "96x72", option, path, Input()});
        EXPECT_EQ(played.exitStatus, 1) << played.errors;
        EXPECT_NE(played.errors.find(message), std::string::npos) << played.errors;
        EXPECT_EQ(played.output.find("ready"), std::string::npos) << played.output;
        EXPECT_EQ(work.Contents(), before);
    }
}

TEST_F(FfglplayTest, StateCheckCatchesAPluginThatLeavesBlendingOn) {
    MakeClip({"-frames:v", "5"});
    for (const bool leak : {false, true}) {
        SCOPED_TRACE(leak ? "leaks" : "keeps the state");
        const ChildRun played = Play({"--check", "--frames", "3", "--size", "320x240", "--plugin",
                                      testPlugins + "/KorvoTestProbe.so", "--set",
                                      std::string("Leak_Blend=") + (leak ? "on" : "off"),
                                      "--screenshot", Work("window.png"), Work("clip.mp4")});
        EXPECT_EQ(played.exitStatus, leak ? 1 : 0) << played.errors;
        EXPECT_EQ(played.errors.find("blend: off -> on") != std::string::npos, leak)
            << played.errors;
        EXPECT_EQ(BannerPixels(headless::ReadPng(Work("window.png"))) > 500u, leak);
    }
}

TEST_F(FfglplayTest, FrameTimeGraphRunsAcrossThePanel) {
    // One blue, so that no grey of the picture passes for the graph's line.
    MakeClip({"-frames:v", "40", "-vf", "lutrgb=r=40:g=90:b=200"});
    // Two seconds in real time; the probe's few parameters leave the statistics in view.
    const ChildRun played =
        Play({"--size", "640x560", "--frames", "20", "--plugin", testPlugins + "/KorvoTestProbe.so",
              "--screenshot", Work("window.png"), Work("clip.mp4")});
    ASSERT_EQ(played.exitStatus, 0) << played.errors;
    // More than half of the panel's 380 pixels (a plot 1 pixel wide gave 78). Not more: on a
    // slow or busy machine the frame times jump, and the steep parts of the line are too faint
    // in some columns to count.
    EXPECT_GT(GraphLineColumns(headless::ReadPng(Work("window.png"))), 190u);
}

// The picture lies beside the panel with the source's aspect; Tab gives it the whole window.
TEST_F(FfglplayTest, PictureIsLaidOutBesideThePanel) {
    const headless::Rgba8 orange{255, 128, 0, 255};
    struct Case {
        const char* label;
        uint32_t width, height;
        bool tab;
    };
    const std::vector<Case> cases{
        {"wide picture", 320, 180, false},
        {"tall picture", 90, 160, false},
        {"wide picture, Tab", 320, 180, true},
    };
    constexpr uint32_t windowWidth = 800, windowHeight = 450;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        const std::string size = std::to_string(test.width) + "x" + std::to_string(test.height);
        MakePicture("color=c=0xff8000:size=" + size, size + ".png");
        ChildProcess player = Start({"--size", "800x450", "--frames", "600", "--plugin",
                                     testPlugins + "/KorvoTestProbe.so", "--screenshot",
                                     Work("window.png"), Work(size + ".png")});
        ASSERT_EQ(LineStarting(player, "ready"), "ready");
        FocusPlayer();
        if (test.tab) {
            Drive({"key", "Tab"});
            // The picture's new place is drawn once it is announced.
            ASSERT_FALSE(LineStarting(player, "output: ").empty());
        }
        Drive({"key", "ctrl+q"});
        player.ReadAll();
        ASSERT_EQ(player.Finish(), 0) << player.Errors();

        const Image window = headless::ReadPng(Work("window.png"));
        const std::optional<Region> box = ColourBox(window, orange);
        ASSERT_TRUE(box);
        SCOPED_TRACE(std::to_string(box->x) + " " + std::to_string(box->y) + " " +
                     std::to_string(box->width) + "x" + std::to_string(box->height));
        // Nothing over it, and its aspect to within a pixel.
        EXPECT_EQ(PixelsNear(window, *box, orange), size_t{box->width} * box->height);
        EXPECT_LE(std::abs(static_cast<int64_t>(box->width) * test.height -
                           static_cast<int64_t>(box->height) * test.width),
                  static_cast<int64_t>(std::max(test.width, test.height)));
        // As large as the free part of the window allows.
        EXPECT_TRUE(box->x + box->width == windowWidth ||
                    (box->y == 0 && box->height == windowHeight));
        EXPECT_EQ(box->width == windowWidth, test.tab);
    }
}

// Escape closes what is open before it quits; Ctrl+Q quits at once.
TEST_F(FfglplayTest, EscapeClosesAnOpenMenuBeforeItQuits) {
    MakeClip({"-frames:v", "40"});
    struct Case {
        const char* label;
        // What the mouse clicks, or a parameter's widget.
        std::optional<std::pair<int, int>> place;
        const char* widget;
        const char* key;
        bool quitsAtOnce;
    };
    const std::vector<Case> cases{
        {"Source menu, Escape", std::pair{30, 9}, nullptr, "Escape", false},
        {"option combo, Escape", std::nullopt, "Mode", "Escape", false},
        {"Source menu, Ctrl+Q", std::pair{30, 9}, nullptr, "ctrl+q", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        ChildProcess player =
            Start({"--print-widgets", "--size", "640x360", "--frames", "600", "--plugin",
                   testPlugins + "/KorvoTestProbe.so", Work("clip.mp4")});
        std::pair<int, int> place = test.place.value_or(std::pair{0, 0});
        if (test.widget != nullptr) {
            const std::string line = LineStarting(player, "widget: " + std::string(test.widget));
            const std::map<std::string, Region> places = WidgetPlaces(line);
            ASSERT_EQ(places.count(test.widget), 1u) << line;
            const Region& widget = places.at(test.widget);
            place = {static_cast<int>(widget.x + 20),
                     static_cast<int>(widget.y + widget.height / 2)};
        } else {
            ASSERT_EQ(LineStarting(player, "ready"), "ready");
        }
        FocusPlayer();
        Drive({"search", "--name", "^ffglplay$", "mousemove", "--window", "%1",
               std::to_string(place.first), std::to_string(place.second), "click", "1"});
        // Space answers once the click is taken, so the popup is open for the next key.
        Drive({"key", "space"});
        ASSERT_FALSE(LineStarting(player, "paused at ").empty());
        Drive({"key", test.key});
        if (!test.quitsAtOnce) {
            Drive({"key", "space"});
            EXPECT_EQ(LineStarting(player, "playing"), "playing");
            Drive({"key", "Escape"});
        }
        const std::string rest = player.ReadAll();
        EXPECT_EQ(player.Finish(), 0) << player.Errors();
        EXPECT_EQ(rest.find("playing"), std::string::npos) << rest;
    }
}

// Values with the digits their range needs, a colour group as one colour, and no speed for a
// picture that does not move.
TEST_F(FfglplayTest, WidgetsShowValuesAsAUserReadsThem) {
    MakePicture("testsrc=size=128x96", "still.png");
    MakeClip({"-frames:v", "5"});
    const std::string sampler = testPlugins + "/KorvoTestWidgetSampler.so";
    const std::vector<std::string> colours{"--set", "Tint=0.2",         "--set", "Tint_green=0.8",
                                           "--set", "Tint_blue=0.4",    "--set", "Glow=0.75",
                                           "--set", "Glow_saturation=1"};
    struct Run {
        std::vector<std::string> arguments;
        std::string output;
    };
    std::map<std::string, Run> runs{
        {"vura", {{Work("still.png")}, {}}},
        {"sampler", {{"--plugin", sampler, Work("still.png")}, {}}},
        {"clip", {{Work("clip.mp4")}, {}}},
    };
    runs["sampler"].arguments.insert(runs["sampler"].arguments.begin(), colours.begin(),
                                     colours.end());
    for (auto& [name, run] : runs) {
        std::vector<std::string> arguments{
            "--lockstep", "--print-widgets", "--frames",     "4",
            "--size",     "640x480",         "--screenshot", Work(name + ".png")};
        arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
        const ChildRun played = Play(arguments);
        ASSERT_EQ(played.exitStatus, 0) << name << ": " << played.errors;
        run.output = played.output;
    }

    // The default font's glyphs are 7 pixels apart.
    constexpr uint32_t glyph = 7;
    struct Value {
        const char* run;
        const char* widget;
        const char* shown;
    };
    for (const Value& value : std::vector<Value>{{"vura", "Lines", "140"},
                                                 {"vura", "Angle", "20"},
                                                 {"vura", "Contrast", "0.50"},
                                                 {"sampler", "Steps", "8"}}) {
        SCOPED_TRACE(value.widget);
        const std::map<std::string, Region> places = WidgetPlaces(runs[value.run].output);
        ASSERT_EQ(places.count(value.widget), 1u) << runs[value.run].output;
        const uint32_t width = FirstTextWidth(
            headless::ReadPng(Work(std::string(value.run) + ".png")), places.at(value.widget));
        EXPECT_GT(width, 0u);
        EXPECT_LE(width, glyph * std::string(value.shown).size()) << "shown as " << value.shown;
    }

    // Each group is one widget with a patch of its colour: RGB 0.2 0.8 0.4, HSB 270° 1 1.
    const Image sampled = headless::ReadPng(Work("sampler.png"));
    const std::map<std::string, Region> samplerPlaces = WidgetPlaces(runs["sampler"].output);
    EXPECT_EQ(samplerPlaces.count("Tint_green"), 0u) << runs["sampler"].output;
    for (const auto& [widget, colour] : std::vector<std::pair<std::string, headless::Rgba8>>{
             {"Tint", {51, 204, 102, 255}}, {"Glow", {128, 0, 255, 255}}}) {
        SCOPED_TRACE(widget);
        ASSERT_EQ(samplerPlaces.count(widget), 1u) << runs["sampler"].output;
        EXPECT_GT(PixelsNear(sampled, samplerPlaces.at(widget), colour), 100u);
    }

    EXPECT_EQ(WidgetPlaces(runs["clip"].output).count("speed"), 1u) << runs["clip"].output;
    EXPECT_EQ(WidgetPlaces(runs["vura"].output).count("speed"), 0u) << runs["vura"].output;
}

} // namespace
} // namespace tooltest
