#include "PluginTrial.h"

#include "ChildProcess.h"
#include "EffectHost.h"
#include "GLContext.h"
#include "TestPattern.h"
#include "ToolError.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace ffglplay {
namespace {

// Small and few: the trial shows that the plugin survives its start and first frames, and the
// user waits for it.
constexpr uint32_t TrialWidth = 64;
constexpr uint32_t TrialHeight = 36;
constexpr int TrialFrames = 3;

// The child's message without the program's "ffglplay: " in front.
std::string WithoutProgramName(std::string message) {
    const std::string prefix = "ffglplay: ";
    if (message.compare(0, prefix.size(), prefix) == 0)
        message.erase(0, prefix.size());
    return message;
}

} // namespace

void RunPluginTrial(const std::string& pluginPath) {
    std::optional<headless::GLContext> context;
    try {
        context.emplace(headless::GLContext::Create());
    } catch (const std::runtime_error& error) {
        throw toolsupport::ToolError(toolsupport::ExitCode::PluginFailed,
                                     std::string("cannot create a GL context: ") + error.what());
    }
    try {
        EffectHost host(pluginPath, TrialWidth, TrialHeight, false);
        host.Upload(toolsupport::MakeTestPattern(TrialWidth, TrialHeight));
        // A refused frame is the player's to report as it plays; the trial looks for what the
        // player would not survive.
        for (int frame = 0; frame < TrialFrames; ++frame)
            host.Render(frame / 30.0, BeatInfoStruct{120.0f, 0.0f});
    } catch (...) {
        context->Release();
        throw;
    }
    context->Release();
}

std::optional<std::string> TryPlugin(const std::string& pluginPath) {
    const std::string player = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string refusal = "cannot play " + pluginPath + ": ";
    try {
        toolsupport::ChildProcess trial = toolsupport::ChildProcess::Start(
            {player, TrialOption, pluginPath}, toolsupport::ChildProcess::Input::Null,
            toolsupport::ChildProcess::Output::Null);
        const int status = trial.Finish();
        if (status == 0)
            return std::nullopt;
        const std::string complaint = trial.Complaint();
        // Without a message of its own the child says only how it ended, after its path.
        const size_t killed = complaint.find("killed by signal");
        if (status < 0 && trial.Errors().empty() && killed != std::string::npos)
            return refusal + "the plugin crashed in its trial run (" + complaint.substr(killed) +
                   ")";
        return refusal + WithoutProgramName(complaint);
    } catch (const std::system_error& error) {
        return refusal + "cannot start its trial run: " + error.what();
    }
}

} // namespace ffglplay
