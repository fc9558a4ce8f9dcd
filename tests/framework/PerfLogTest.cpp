// The performance log without GL: the exact line it writes, the figures of a window, where it
// looks for its marker and writes its log, and when it looks again.
#include "ScopedEnvironmentVariable.h"
#include "ScratchFolder.h"
#include "UserFolders.h"
#include "perf/PerfLogFolders.h"
#include "perf/PerfLogLine.h"
#include "perf/PerfSwitch.h"
#include "perf/PerfWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Tests the parts of the performance log one by one, from the text of a line to the choice of
// folder, with times passed in as numbers instead of read from a clock. The line tests format
// fixed figures and compare the whole text, while the window, candidate and user-dirs tests call
// their functions directly. PerfSwitch gets its folders through a function pointer, so its tests
// steer it through the shared testSources, which the fixture fills again before each test.
std::tm May1st() {
    std::tm time{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 mean May 2024, printed as 2024-05
    // in the expected lines.
    time.tm_year = 124;
    time.tm_mon = 4;
    time.tm_mday = 1;
    time.tm_hour = 21;
    time.tm_min = 14;
    time.tm_sec = 3;
    return time;
}

struct NameField {
    // A name of 16 bytes fills the field and leaves no room for a terminator, so a reader has to
    // stop at the field's size.
    char name[16];
    // What follows the field in memory must never reach the line.
    char after[4];
};

NameField NameOf(const char* text) {
    NameField field{};
    // The field starts zeroed and at most 16 bytes are copied. "Korvoi Vura" takes 11 and leaves
    // five zeros behind it; "ABCDEFGHIJKLMNOP" takes all 16 and leaves none.
    std::memcpy(field.name, text, std::min(std::strlen(text), sizeof field.name));
    // Copies the terminator as well, so a formatter that ran past a full name would print XYZ
    // after it and stop there, which the comparison would show.
    std::memcpy(field.after, "XYZ", 4);
    return field;
}

std::string Line(const NameField& field, const fx::PerfFigures& figures) {
    char line[256];
    const size_t length = fx::FormatPerfLogLine(line, sizeof line, May1st(), field.name, figures);
    // Built from the returned length and not up to a terminator, so a wrong length fails the
    // comparison as well as wrong text.
    return std::string(line, length);
}

// The frame rate and CPU figures are the same in each case; only the values that move or fill
// columns are parameters.
fx::PerfFigures Figures(int width, int height, float scale, double gpuAverage, double gpuMax) {
    fx::PerfFigures figures;
    figures.width = width;
    figures.height = height;
    figures.scale = scale;
    figures.framesPerSecond = 59.94;
    figures.gpuAverageMs = gpuAverage;
    figures.gpuMaxMs = gpuMax;
    figures.cpuAverageMs = 0.41;
    figures.cpuMaxMs = 0.95;
    return figures;
}

TEST(PerfLogLineTest, LinesAreWrittenInTheirFixedColumns) {
    struct Case {
        const char* name;
        const char* pluginName;
        fx::PerfFigures figures;
        const char* expected;
    };
    // The width is aligned to the right and the height to the left, so the x stays in one column:
    // 1366x768 has one more space after it than 1920x1080, and 640x360 one more on either side.
    // Values are rounded to their printed digits: 3.126 becomes 3.13, 59.94 becomes 59.9 and a
    // scale of 0.9186 becomes 92%.
    const std::vector<Case> cases = {
        {"measured frames", "Korvoi Vura", Figures(1920, 1080, 1.0f, 3.126, 4.8),
         "2024-05-01 21:14:03  Korvoi Vura        1920x1080  scale 100%   59.9 fps  gpu   3.13 "
         "ms (max   4.80)  cpu  0.41 ms (max  0.95)\n"},
        {"no GPU result in the window", "Korvoi Vura", Figures(1920, 1080, 1.0f, -1.0, 0.0),
         "2024-05-01 21:14:03  Korvoi Vura        1920x1080  scale 100%   59.9 fps  gpu  -1.00 "
         "ms (max   0.00)  cpu  0.41 ms (max  0.95)\n"},
        {"three quarters", "Korvoi Vura", Figures(1366, 768, 0.75f, -1.0, 0.0),
         "2024-05-01 21:14:03  Korvoi Vura        1366x768   scale  75%   59.9 fps  gpu  -1.00 "
         "ms (max   0.00)  cpu  0.41 ms (max  0.95)\n"},
        // Sixteen bytes and no terminator: the name ends with the field.
        {"name filling its field", "ABCDEFGHIJKLMNOP", Figures(7680, 4320, 0.5f, -1.0, 0.0),
         "2024-05-01 21:14:03  ABCDEFGHIJKLMNOP   7680x4320  scale  50%   59.9 fps  gpu  -1.00 "
         "ms (max   0.00)  cpu  0.41 ms (max  0.95)\n"},
        {"no name", "", Figures(640, 360, 0.9186f, -1.0, 0.0),
         "2024-05-01 21:14:03                      640x360   scale  92%   59.9 fps  gpu  -1.00 "
         "ms (max   0.00)  cpu  0.41 ms (max  0.95)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Line(NameOf(c.pluginName), c.figures), c.expected);
    }
}

TEST(PerfWindowTest, FiguresAreRatesAndMeansOverTheWindow) {
    fx::PerfWindow window;
    window.Start(10.0);
    for (double cpu : {1.0, 2.0, 6.0})
        window.AddFrame(cpu);
    window.AddGpuTime(1.5);
    window.AddGpuTime(2.5);
    // A window lasts five seconds from its start at 10, and the end itself counts: 14.999 is still
    // inside, 15.0 is not.
    EXPECT_FALSE(window.Ended(14.999));
    EXPECT_TRUE(window.Ended(15.0));

    // Asked for a second after the window could have ended, so the rate has to use the time that
    // really passed: 3 frames in 6 seconds are 0.5, where a fixed five seconds would give 0.6.
    const fx::PerfFigures figures = window.Figures(16.0);
    EXPECT_DOUBLE_EQ(figures.framesPerSecond, 0.5);
    // The mean of 1, 2 and 6 over three frames.
    EXPECT_DOUBLE_EQ(figures.cpuAverageMs, 3.0);
    EXPECT_DOUBLE_EQ(figures.cpuMaxMs, 6.0);
    // The GPU mean is taken over the two results that arrived, (1.5 + 2.5) / 2, and not over the
    // three frames, as the two counts may differ.
    EXPECT_DOUBLE_EQ(figures.gpuAverageMs, 2.0);
    EXPECT_DOUBLE_EQ(figures.gpuMaxMs, 2.5);

    // A new window forgets the old one's frames.
    window.Start(16.0);
    window.AddFrame(4.0);
    const fx::PerfFigures unmeasured = window.Figures(16.0);
    // With no GPU result the average is -1, which no measured time can be, while the maximum stays
    // at 0.
    EXPECT_DOUBLE_EQ(unmeasured.gpuAverageMs, -1.0);
    EXPECT_DOUBLE_EQ(unmeasured.gpuMaxMs, 0.0);
    EXPECT_DOUBLE_EQ(unmeasured.cpuAverageMs, 4.0);
    // No time has passed: the rate is taken over a millisecond rather than divided by zero.
    EXPECT_DOUBLE_EQ(unmeasured.framesPerSecond, 1000.0);
}

TEST(PerfLogFoldersTest, CandidatesComeInTheirOrderWithThePlatformsSeparator) {
    fx::PerfFolderSources sources;
    sources.documents = "/home/ana/Texts";
    sources.oneDrive = "/cloud/ana";
    sources.profile = "/home/ana";
    sources.publicFolder = "/srv/public";
    std::vector<std::string> paths;
    for (const fx::PerfLogFolder& folder : fx::PerfLogCandidates(sources))
        paths.push_back(folder.path);
    // The documents source is already a documents folder and gets KorvoFX directly; the other
    // three are parents and get Documents in between. Each path ends with a separator, so a file
    // name can be appended as it is.
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "/home/ana/Texts/KorvoFX/", "/cloud/ana/Documents/KorvoFX/",
                         "/home/ana/Documents/KorvoFX/", "/srv/public/Documents/KorvoFX/"}));

    // Unknown sources leave their candidates out; the others keep their order.
    sources.documents.clear();
    sources.profile.clear();
    const std::vector<fx::PerfLogFolder> two = fx::PerfLogCandidates(sources);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].path, "/cloud/ana/Documents/KorvoFX/");
    // Marker and log are full paths in the same folder, so finding a marker also settles where the
    // log goes.
    EXPECT_EQ(two[0].marker, "/cloud/ana/Documents/KorvoFX/perf_on");
    EXPECT_EQ(two[0].log, "/cloud/ana/Documents/KorvoFX/perf.log");
    EXPECT_EQ(two[1].path, "/srv/public/Documents/KorvoFX/");

    EXPECT_TRUE(fx::PerfLogCandidates(fx::PerfFolderSources{}).empty());
}

TEST(UserFoldersTest, UserDirsFileSetsTheDocumentsFolder) {
    struct Case {
        const char* name;
        const char* userDirs;
        const char* expected;
    };
    // An accepted value loses its trailing slash, has $HOME replaced and its escaped quotes
    // undone, and a later line overrides an earlier one. The $HOMEWORK case guards the end of the
    // variable name: cutting off $HOME alone would leave WORK/Texts to be joined to the home
    // folder.
    const std::vector<Case> cases = {
        {"relative to home",
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         "/home/ana/Dokumente"},
        {"absolute", "XDG_DOCUMENTS_DIR=\"/data/texts/\"\n", "/data/texts"},
        {"spaces and escapes", "  XDG_DOCUMENTS_DIR = \"$HOME/My \\\"Docs\\\"\"",
         "/home/ana/My \"Docs\""},
        {"the last line counts",
         "XDG_DOCUMENTS_DIR=\"$HOME/One\"\nXDG_DOCUMENTS_DIR=\"$HOME/Two\"\n", "/home/ana/Two"},
        // Pointing a folder at home is how the file switches it off.
        {"switched off", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", ""},
        {"commented out", "#XDG_DOCUMENTS_DIR=\"$HOME/Texts\"\n", ""},
        {"relative path", "XDG_DOCUMENTS_DIR=\"Texts\"\n", ""},
        {"another variable", "XDG_DOCUMENTS_DIR=\"$HOMEWORK/Texts\"\n", ""},
        {"no closing quote", "XDG_DOCUMENTS_DIR=\"$HOME/Texts\n", ""},
        {"another folder", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", ""},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DocumentsDirFromUserDirs(c.userDirs, "/home/ana"), c.expected);
    }
}

TEST(UserFoldersTest, PlatformSourcesFollowTheEnvironmentAndTheUserDirsFile) {
    const testsupport::ScratchFolder scratch;
    const std::string home = (scratch / "home").string();
    const std::string config = (scratch / "config").string();
    fs::create_directories(config);
    const ScopedEnvironmentVariable homeVariable("HOME", home);
    const ScopedEnvironmentVariable configVariable("XDG_CONFIG_HOME", config);
    const ScopedEnvironmentVariable oneDrive("OneDrive", "/cloud/ana");
    const ScopedEnvironmentVariable publicFolder("PUBLIC");

    // Without a user-dirs file the documents are in home.
    fx::PerfFolderSources sources = fx::PlatformPerfFolderSources();
    // The home folder has not been created at this point, so the sources are names only and say
    // nothing about whether a folder exists.
    EXPECT_EQ(sources.documents, home + "/Documents");
    EXPECT_EQ(sources.oneDrive, "/cloud/ana");
    EXPECT_EQ(sources.profile, home);
    EXPECT_EQ(sources.publicFolder, "");

    std::ofstream(config + "/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Texte\"\n";
    EXPECT_EQ(fx::PlatformPerfFolderSources().documents, home + "/Texte");

    // A relative XDG_CONFIG_HOME is not valid: the default ~/.config is read instead.
    const ScopedEnvironmentVariable relativeConfig("XDG_CONFIG_HOME", "config");
    fs::create_directories(home + "/.config");
    // The file in the first config folder still names Texte, so the different path here proves
    // which of the two files was read.
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"/data/texts\"\n";
    EXPECT_EQ(fx::PlatformPerfFolderSources().documents, "/data/texts");
}

// The folders a PerfSwitch under test reads.
fx::PerfFolderSources testSources;

// PerfSwitch takes a plain function pointer, which cannot carry a fixture with it, so the folders
// are handed over through the variable above.
fx::PerfFolderSources ReadTestSources() {
    return testSources;
}

class PerfSwitchTest : public ::testing::Test {
protected:
    // Fills all four sources again for each test, since some tests overwrite the shared variable
    // and would otherwise affect the next one.
    void SetUp() override {
        testSources.documents = (scratch / "documents").string();
        testSources.oneDrive = (scratch / "onedrive").string();
        testSources.profile = (scratch / "profile").string();
        testSources.publicFolder = (scratch / "public").string();
    }

    // The candidate folder below a source, made, with or without its marker.
    fs::path Candidate(const std::string& source, bool documentsBelow) const {
        // Only puts the path together; Mark creates the folder. documentsBelow is false for the
        // documents source and true for the other three, matching the layout PerfLogCandidates
        // gives.
        return documentsBelow ? fs::path(source) / "Documents" / "KorvoFX"
                              : fs::path(source) / "KorvoFX";
    }

    void Mark(const fs::path& folder) const {
        // Creates missing parents too, so a test can mark a folder whose source does not exist
        // yet.
        fs::create_directories(folder);
        std::ofstream(folder / "perf_on").put('\n');
    }

    static std::string FolderOf(const fx::PerfSwitch& perfSwitch) {
        return perfSwitch.Folder() != nullptr ? perfSwitch.Folder()->path : "(none)";
    }

    const testsupport::ScratchFolder scratch;
    // Keeps an FX_PERF in the environment of the test run from switching the log on in tests that
    // expect it off.
    const ScopedEnvironmentVariable noPerf{"FX_PERF"};
};

TEST_F(PerfSwitchTest, FirstMarkerInCandidateOrderNamesTheFolder) {
    struct Case {
        const char* name;
        std::vector<fs::path> markers;
        fs::path expected;
    };
    const fs::path documents = Candidate(testSources.documents, false);
    const fs::path oneDrive = Candidate(testSources.oneDrive, true);
    const fs::path profile = Candidate(testSources.profile, true);
    const fs::path publicFolder = Candidate(testSources.publicFolder, true);
    const std::vector<Case> cases = {
        {"OneDrive before the profile", {profile, oneDrive}, oneDrive},
        {"documents before all", {publicFolder, documents}, documents},
        {"public alone", {publicFolder}, publicFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the markers of the case before. The scratch folder itself goes as well, and Mark
        // makes it again with its parents.
        fs::remove_all(scratch.Path());
        for (const fs::path& marker : c.markers)
            Mark(marker);
        // A new switch for each case looks at its first Check; a kept one would still be waiting
        // for its next look at time 0.
        fx::PerfSwitch perfSwitch(&ReadTestSources);
        perfSwitch.Check(0.0);
        EXPECT_TRUE(perfSwitch.On());
        // The switch reports the folder with its trailing separator, which a filesystem path built
        // from parts does not have.
        EXPECT_EQ(FolderOf(perfSwitch), c.expected.string() + "/");
    }
}

TEST_F(PerfSwitchTest, EnvironmentSwitchWritesToTheFirstCandidate) {
    fx::PerfSwitch off(&ReadTestSources);
    off.Check(0.0);
    EXPECT_FALSE(off.On());
    EXPECT_EQ(off.Folder(), nullptr);

    const ScopedEnvironmentVariable perf("FX_PERF", "");
    // A second switch, made after the variable is set, so the test holds whether the variable is
    // read on construction or in Check.
    fx::PerfSwitch on(&ReadTestSources);
    on.Check(0.0);
    EXPECT_TRUE(on.On());
    // No marker exists here, and neither does the folder: the environment switch takes the first
    // candidate by order alone.
    EXPECT_EQ(FolderOf(on), Candidate(testSources.documents, false).string() + "/");

    // No candidate at all: on, and the log goes to the current folder.
    testSources = fx::PerfFolderSources{};
    fx::PerfSwitch nowhere(&ReadTestSources);
    nowhere.Check(0.0);
    EXPECT_TRUE(nowhere.On());
    // On together with a null folder is a valid state, so users of the switch have to test Folder
    // separately from On.
    EXPECT_EQ(nowhere.Folder(), nullptr);
}

TEST_F(PerfSwitchTest, LooksAgainEveryThreeSecondsOrWhenTheClockWentBack) {
    const fs::path oneDrive = Candidate(testSources.oneDrive, true);
    fx::PerfSwitch perfSwitch(&ReadTestSources);
    // The first Check looks at once whatever the time is, and makes the next look due at 103.
    perfSwitch.Check(100.0);
    EXPECT_FALSE(perfSwitch.On());

    Mark(oneDrive);
    perfSwitch.Check(102.9);
    EXPECT_FALSE(perfSwitch.On()) << "looked again before 3 seconds";
    // Exactly three seconds after the last look is late enough.
    perfSwitch.Check(103.0);
    EXPECT_TRUE(perfSwitch.On());

    fs::remove(oneDrive / "perf_on");
    // The last look was at 103, so at 105 the removed marker has not been noticed yet; the look at
    // 106 finds it gone.
    perfSwitch.Check(105.0);
    EXPECT_TRUE(perfSwitch.On());
    perfSwitch.Check(106.0);
    EXPECT_FALSE(perfSwitch.On());

    // The next look is due at 109; a clock now at 50 went back and looks at once.
    Mark(oneDrive);
    perfSwitch.Check(50.0);
    EXPECT_TRUE(perfSwitch.On());
}

TEST_F(PerfSwitchTest, CandidatesAreMadeAgainOnlyWhileThereAreNone) {
    // A copy, because the shared variable is emptied next and put back later.
    const fx::PerfFolderSources sources = testSources;
    testSources = fx::PerfFolderSources{};
    fx::PerfSwitch perfSwitch(&ReadTestSources);
    perfSwitch.Check(0.0);
    EXPECT_FALSE(perfSwitch.On());

    // The folders became known: the next look finds the marker in them.
    testSources = sources;
    Mark(Candidate(testSources.profile, true));
    // The look at 0 found no candidates but still counts as a look, so the next one comes at 3.
    perfSwitch.Check(3.0);
    EXPECT_TRUE(perfSwitch.On());
    EXPECT_EQ(FolderOf(perfSwitch), Candidate(sources.profile, true).string() + "/");

    // Once made, the list is kept even when the sources change.
    testSources.profile = (scratch / "elsewhere").string();
    // Had the list been made again, the profile candidate would lie below elsewhere, where there
    // is no marker, and the old folder would no longer be reported.
    perfSwitch.Check(6.0);
    EXPECT_EQ(FolderOf(perfSwitch), Candidate(sources.profile, true).string() + "/");
}

} // namespace
