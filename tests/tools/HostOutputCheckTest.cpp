// ffglhost's rule for its output file, on real files: like ffglrender, an existing file is
// replaced only with -y, and the input never.
#include "OutputCheck.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using ffglhost::CheckOutputMayBeWritten;
using ffglhost::HostOptions;

void WriteFile(const std::filesystem::path& path) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // check looks at it.
    std::ofstream(path) << "picture";
}

// Options as the parser would fill them, with paths as UTF-8 text.
HostOptions Writing(const std::filesystem::path& input, const std::filesystem::path& output,
                    bool overwrite) {
    HostOptions options;
    options.plugin = "p.dll";
    options.input = input.u8string();
    options.output = output.u8string();
    options.overwrite = overwrite;
    return options;
}

// The refusal's message, or an empty string when the output may be written. Only a usage error
// counts as a refusal; any other exception escapes and fails the test.
std::string Refusal(const HostOptions& options) {
    try {
        CheckOutputMayBeWritten(options);
    } catch (const toolsupport::UsageError& error) {
        return error.what();
    }
    return "";
}

TEST(HostOutputCheckTest, ANewOutputIsWrittenAndAnExistingOneOnlyWithY) {
    const testsupport::ScratchFolder folder;
    WriteFile(folder / "in.png");
    EXPECT_EQ(Refusal(Writing(folder / "in.png", folder / "new.png", false)), "");

    WriteFile(folder / "old.png");
    const std::string refusal = Refusal(Writing(folder / "in.png", folder / "old.png", false));
    EXPECT_NE(refusal.find("old.png already exists; add -y"), std::string::npos) << refusal;
    EXPECT_EQ(Refusal(Writing(folder / "in.png", folder / "old.png", true)), "");

    // A dangling link is a name the output would replace all the same.
    std::filesystem::create_symlink(folder / "nothing.png", folder / "link.png");
    // A check that follows the link finds no file behind it and would let the name through, so the
    // link itself has to be looked at.
    EXPECT_NE(Refusal(Writing(folder / "in.png", folder / "link.png", false)), "");
}

TEST(HostOutputCheckTest, TheInputIsNeverReplacedUnderAnyOfItsNames) {
    const testsupport::ScratchFolder folder;
    WriteFile(folder / "in.png");
    // A hard link shares the file but not the path, so comparing path text would miss it.
    std::filesystem::create_hard_link(folder / "in.png", folder / "same.png");
    for (const std::filesystem::path& output :
         {folder / "in.png", folder / "." / "in.png", folder / "same.png"}) {
        SCOPED_TRACE(output);
        // Overwriting is allowed here, so the refusal can only come from the output being the
        // input, not from its already existing.
        const std::string refusal = Refusal(Writing(folder / "in.png", output, true));
        EXPECT_NE(refusal.find("is the input"), std::string::npos) << refusal;
    }
}

} // namespace
