// The performance log of a test effect through plugMain, with its clock driven by host time so
// that polls and windows pass frame by frame. Its folders come from the environment this fixture
// sets before the first frame: home, OneDrive and PUBLIC in a scratch folder.
#include "FrameworkTestPlugins.h"
#include "ScopedEnvironmentVariable.h"
#include "ScratchFolder.h"
#include "ServiceProbeGLTest.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace frameworktest {
namespace {

namespace fs = std::filesystem;
using headless::Image;
using headless::Rgba8;

constexpr Rgba8 Picture{90, 120, 150, 255};

std::vector<std::string> LinesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream stream(file);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

class PerfLogGLTest : public ServiceProbeGLTest {
protected:
    void SetUp() override {
        ServiceProbeGLTest::SetUp();
        fs::create_directories(scratch / "config");
        Open(PerfProbeName);
        Host(64, 36);
    }

    // The candidate folders on this platform, in order.
    fs::path DocumentsFolder() const { return scratch / "home" / "Documents" / "KorvoFX"; }
    fs::path OneDriveFolder() const { return scratch / "onedrive" / "Documents" / "KorvoFX"; }
    fs::path PublicFolder() const { return scratch / "public" / "Documents" / "KorvoFX"; }

    void Mark(const fs::path& folder) const {
        fs::create_directories(folder);
        std::ofstream(folder / "perf_on").put('\n');
    }

    // Frames of one instance at host times from start up to end, step apart; every frame must
    // come back as the picture.
    void Frames(headless::PluginSession& session, double start, double end, double step) {
        for (int n = 0; start + n * step <= end + 1e-9; ++n) {
            const Image frame = Frame(session, Picture, start + n * step);
            EXPECT_EQ(frame.Pixel(10, 10), Picture) << "at " << start + n * step;
        }
    }

    // Every perf.log below the scratch folder.
    std::vector<fs::path> LogFiles() const {
        std::vector<fs::path> logs;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scratch.Path()))
            if (entry.path().filename() == "perf.log")
                logs.push_back(entry.path());
        return logs;
    }

    const testsupport::ScratchFolder scratch;
    const ScopedEnvironmentVariable home{"HOME", (scratch / "home").string()};
    const ScopedEnvironmentVariable config{"XDG_CONFIG_HOME", (scratch / "config").string()};
    const ScopedEnvironmentVariable oneDrive{"OneDrive", (scratch / "onedrive").string()};
    const ScopedEnvironmentVariable publicFolder{"PUBLIC", (scratch / "public").string()};
    const ScopedEnvironmentVariable noPerf{"FX_PERF"};
};

TEST_F(PerfLogGLTest, FirstLineComesWhenItsFiveSecondWindowEnds) {
    const ScopedEnvironmentVariable perf("FX_PERF", "1");
    fs::create_directories(DocumentsFolder());
    headless::PluginSession& session = Instance();
    Frames(session, 0.0, 4.5, 0.5);
    EXPECT_TRUE(LinesOf(DocumentsFolder() / "perf.log").empty());

    Frames(session, 5.0, 5.0, 0.5);
    const std::vector<std::string> lines = LinesOf(DocumentsFolder() / "perf.log");
    ASSERT_EQ(lines.size(), 1u);
    // Eleven frames in five seconds; no time passes within a frame of this clock. The name is
    // the info block's 16 bytes, which have no terminator.
    const std::regex expected(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  )" +
                              std::string(PerfProbeLoggedName) +
                              R"(     64x36    scale 100%    2\.2 fps  gpu +(-1\.00|\d+\.\d\d) )"
                              R"(ms \(max +\d+\.\d\d\)  cpu  0\.00 ms \(max  0\.00\))");
    EXPECT_TRUE(std::regex_match(lines[0], expected)) << lines[0];

    Frames(session, 5.5, 9.5, 0.5);
    EXPECT_EQ(LinesOf(DocumentsFolder() / "perf.log").size(), 1u);
    Frames(session, 10.0, 10.0, 0.5);
    EXPECT_EQ(LinesOf(DocumentsFolder() / "perf.log").size(), 2u);
}

TEST_F(PerfLogGLTest, MarkerSwitchesTheLogOnWithinAPollAndOffAgain) {
    headless::PluginSession& session = Instance();
    Frames(session, 0.0, 0.0, 1.0);
    Mark(DocumentsFolder());
    // The next look is 3 seconds after the first; the window it starts ends 5 seconds later.
    Frames(session, 1.0, 7.0, 1.0);
    EXPECT_TRUE(LogFiles().empty());
    Frames(session, 8.0, 8.0, 1.0);
    EXPECT_EQ(LinesOf(DocumentsFolder() / "perf.log").size(), 1u);

    fs::remove(DocumentsFolder() / "perf_on");
    // Off at the look at 9, before the next window would end at 13.
    Frames(session, 9.0, 15.0, 1.0);
    EXPECT_EQ(LinesOf(DocumentsFolder() / "perf.log").size(), 1u);
}

TEST_F(PerfLogGLTest, MarkerInAnEarlierCandidateWins) {
    // The documents folder of the user-dirs file comes first, home's Documents third.
    std::ofstream(scratch / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Texte\"\n";
    const fs::path homeDocuments = DocumentsFolder();
    Mark(PublicFolder());
    Mark(homeDocuments);
    Mark(OneDriveFolder());
    headless::PluginSession& session = Instance();
    Frames(session, 0.0, 5.0, 1.0);
    EXPECT_EQ(LogFiles(), (std::vector<fs::path>{OneDriveFolder() / "perf.log"}));

    Mark(scratch / "home" / "Texte" / "KorvoFX");
    Frames(session, 6.0, 11.0, 1.0);
    EXPECT_EQ(LinesOf(scratch / "home" / "Texte" / "KorvoFX" / "perf.log").size(), 1u);
}

TEST_F(PerfLogGLTest, MissingOrUnwritableFolderWritesNothingAndRendersOn) {
    {
        SCOPED_TRACE("no folder");
        const ScopedEnvironmentVariable perf("FX_PERF", "1");
        // Not made for the user: the log only writes where the folder exists.
        headless::PluginSession& session = Instance();
        Frames(session, 0.0, 6.0, 1.0);
        EXPECT_TRUE(LogFiles().empty());
        EXPECT_FALSE(fs::exists(scratch / "home" / "Documents"));
    }
    {
        SCOPED_TRACE("log that cannot be opened");
        // A folder where the file should be cannot be opened for writing, by anyone.
        Mark(OneDriveFolder());
        fs::create_directory(OneDriveFolder() / "perf.log");
        headless::PluginSession& session = Instance();
        Frames(session, 100.0, 106.0, 1.0);
        EXPECT_TRUE(fs::is_directory(OneDriveFolder() / "perf.log"));
        EXPECT_TRUE(fs::is_empty(OneDriveFolder() / "perf.log"));
    }
}

// Opening a FIFO for writing waits for a reader: a frame that did would freeze the host's render
// thread for good. A watchdog plays the reader if the frames have not come back in time.
TEST_F(PerfLogGLTest, LogThatIsAFifoIsPassedOverWithoutWaiting) {
    const ScopedEnvironmentVariable perf("FX_PERF", "1");
    fs::create_directories(DocumentsFolder());
    const fs::path log = DocumentsFolder() / "perf.log";
    ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    std::promise<void> framesDone;
    std::atomic<bool> unblocked{false};
    std::thread watchdog([&, done = framesDone.get_future()] {
        if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
            return;
        unblocked = true;
        // A reader that does not wait for a writer, held open while the frames go on.
        const int reader = open(log.c_str(), O_RDONLY | O_NONBLOCK);
        char drained[256];
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            while (read(reader, drained, sizeof drained) > 0) {
            }
        close(reader);
    });

    headless::PluginSession& session = Instance();
    Frames(session, 0.0, 11.0, 1.0);
    framesDone.set_value();
    watchdog.join();

    EXPECT_FALSE(unblocked) << "a frame waited for a reader of the FIFO";
    EXPECT_EQ(fs::status(log).type(), fs::file_type::fifo);
}

TEST_F(PerfLogGLTest, TwoInstancesWriteALineEach) {
    const ScopedEnvironmentVariable perf("FX_PERF", "1");
    fs::create_directories(DocumentsFolder());
    headless::PluginSession& first = Instance();
    headless::PluginSession& second = Instance();
    for (int time = 0; time <= 5; ++time) {
        Frames(first, time, time, 1.0);
        Frames(second, time, time, 1.0);
    }
    EXPECT_EQ(LinesOf(DocumentsFolder() / "perf.log").size(), 2u);
}

} // namespace
} // namespace frameworktest
