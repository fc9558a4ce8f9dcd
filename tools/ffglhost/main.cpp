// ffglhost: a Windows host for one FFGL effect and one picture. It makes its GL context the way a
// Windows host does, loads the plugin with LoadLibrary and drives it through plugMain: identity,
// parameters, instantiation, frames with parameters set by name, deinstantiation and unloading,
// checking the GL state and GL errors around every call.
#include "AlphaConversion.h"
#include "HostFramebuffer.h"
#include "HostOptions.h"
#include "ImageDifference.h"
#include "ImageFile.h"
#include "InputTexture.h"
#include "OutputCheck.h"
#include "ParameterSetting.h"
#include "PluginInfo.h"
#include "PluginLibrary.h"
#include "PluginParameterQuery.h"
#include "PluginSession.h"
#include "StateCheckingWatcher.h"
#include "WindowsGLContext.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <GL/glew.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using ffglhost::HostOptions;

enum ExitCode : int { Success = 0, Failed = 1, BadCommandLine = 2, PictureDiffers = 3 };

// A failure of the plugin or the host, already worded for the user.
class HostFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string converted(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), size, nullptr, nullptr);
    if (!converted.empty())
        converted.pop_back(); // the terminator
    return converted;
}

std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::u8path(utf8);
}

const char* GLText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "?";
}

void Require(bool condition, const std::string& failure) {
    if (!condition)
        throw HostFailure(failure);
}

void PrintIdentity(const toolsupport::PluginInfo& info) {
    std::cout << "plugin: " << info.name << " (" << info.identifier << "), "
              << toolsupport::PluginTypeName(info.pluginType) << ", FFGL " << info.apiMajorVersion
              << "." << info.apiMinorVersion << ", version " << info.pluginMajorVersion << "."
              << info.pluginMinorVersion << "\n";
}

void PrintParameterNames(const headless::PluginLibrary& library, uint32_t count) {
    std::cout << "parameters: " << count;
    for (uint32_t index = 0; index < count; ++index) {
        std::cout << (index == 0 ? ": " : ", ") << library.ParameterName(index).value_or("?");
    }
    std::cout << "\n";
}

// Throws toolsupport::SettingError for an assignment that names no parameter or value.
void ApplySettings(const headless::PluginLibrary& library, headless::PluginSession& session,
                   const std::vector<std::string>& assignments) {
    const toolsupport::ParameterCatalogue catalogue =
        toolsupport::ReadParameterCatalogue(library, session);
    for (const std::string& assignment : assignments) {
        const toolsupport::ParameterSetting setting =
            toolsupport::ResolveAssignment(catalogue, assignment);
        Require(toolsupport::ApplySetting(session, setting) == FF_SUCCESS,
                "the plugin refused " + assignment);
        std::cout << "set: " << assignment << "\n";
    }
}

// Renders every frame of the run into the host's framebuffer and answers the last one with
// straight alpha, as picture files keep it.
headless::Image RenderFrames(const headless::PluginLibrary& library,
                             headless::PluginSession& session, const headless::Image& picture,
                             int frames) {
    headless::InputTexture input =
        headless::InputTexture::Create(toolsupport::Premultiplied(picture));
    headless::HostFramebuffer target =
        headless::HostFramebuffer::Create(picture.Width(), picture.Height());
    const bool sendsTime = library.Call(FF_GET_PLUGIN_CAPS, FF_CAP_SET_TIME) == 1;
    headless::Image rendered;
    try {
        // Between calls the context is in the state FFGL 2 hosts promise (default bindings but
        // the framebuffer and viewport), which the plugin must leave as it found it.
        for (int frame = 0; frame < frames; ++frame) {
            // The time steps ffglrender takes by default, so that both renders see the same.
            const double seconds = frame / 30.0;
            if (sendsTime)
                session.Call(FF_SET_TIME, &seconds);
            target.Clear({});
            Require(session.ProcessFrame({&input}, target) == FF_SUCCESS,
                    "the plugin failed frame " + std::to_string(frame + 1));
        }
        rendered = target.ReadViewportPixels();
    } catch (...) {
        input.Release();
        target.Release();
        throw;
    }
    input.Release();
    target.Release();
    std::cout << "frames: " << frames << " at " << picture.Width() << "x" << picture.Height()
              << "\n";
    return toolsupport::Unpremultiplied(std::move(rendered));
}

// Load, drive and unload the plugin; answers the last frame. Every call into the plugin after
// the library is loaded goes through the watcher.
headless::Image DrivePlugin(const HostOptions& options, headless::StateCheckingWatcher& watcher,
                            const headless::Image& picture) {
    const std::string path = std::filesystem::absolute(PathOf(options.plugin)).u8string();
    std::optional<headless::PluginLibrary> library;
    try {
        library.emplace(headless::PluginLibrary::Open(path));
    } catch (const std::runtime_error& error) {
        throw HostFailure(std::string("cannot load the plugin: ") + error.what());
    }
    library->Watch(&watcher);
    Require(library->Call(FF_INITIALISE_V2) == FF_SUCCESS, path + ": FF_INITIALISE_V2 failed");
    const toolsupport::PluginInfo info = toolsupport::ReadPluginInfo(*library);
    PrintIdentity(info);
    Require(info.pluginType == FF_EFFECT, path + " is not an effect plugin");
    const std::optional<uint32_t> count = library->ParameterCount();
    Require(count.has_value(), path + ": FF_GET_NUM_PARAMETERS failed");
    PrintParameterNames(*library, *count);

    headless::PluginSession session = headless::PluginSession::Instantiate(
        *library, FFGLViewportStruct{0, 0, picture.Width(), picture.Height()});
    headless::Image rendered;
    try {
        ApplySettings(*library, session, options.settings);
        rendered = RenderFrames(*library, session, picture, options.frames);
    } catch (...) {
        // A bad setting or a failed frame still gives the instance back while the context is
        // current, as a host that drops an effect does.
        session.Deinstantiate();
        throw;
    }
    Require(session.Deinstantiate() == FF_SUCCESS, "FF_DEINSTANTIATE_GL failed");
    Require(library->Call(FF_DEINITIALISE) == FF_SUCCESS, "FF_DEINITIALISE failed");
    library->Watch(nullptr);
    library.reset();
    std::cout << "unloaded: " << path << "\n";
    return rendered;
}

void ReportFindings(const headless::StateCheckingWatcher& watcher) {
    for (const std::string& finding : watcher.Findings())
        std::cerr << "ffglhost: " << finding << "\n";
    std::cout << "calls checked: " << watcher.CallsChecked()
              << ", GL errors and state changes: " << watcher.Findings().size() << "\n";
}

int Run(const HostOptions& options) {
    const headless::Image picture = headless::ReadImage(PathOf(options.input));
    headless::WindowsGLContext context = headless::WindowsGLContext::Create();
    std::cout << "context: " << GLText(GL_VERSION) << ", " << GLText(GL_RENDERER) << "\n";
    headless::StateCheckingWatcher watcher(context.DebugMessages());
    headless::Image rendered;
    try {
        rendered = DrivePlugin(options, watcher, picture);
    } catch (...) {
        // What the calls before the failure did may explain it.
        ReportFindings(watcher);
        context.Release();
        throw;
    }
    const std::vector<headless::DebugMessage> errors = context.DebugMessages().Errors();
    context.Release();

    headless::WritePng(rendered, PathOf(options.output));
    std::cout << "wrote: " << options.output << "\n";

    ReportFindings(watcher);
    if (!watcher.Findings().empty())
        return Failed;
    // Errors outside the plugin's calls: the host's own.
    if (!errors.empty()) {
        std::cerr << "ffglhost: GL error in the host: " << Describe(errors.front()) << "\n";
        return Failed;
    }

    if (options.expected) {
        const headless::Image expected = headless::ReadImage(PathOf(*options.expected));
        const headless::ImageDifference difference =
            headless::MeasureDifference(rendered, expected);
        const std::string description =
            headless::Describe(difference, options.tolerance, rendered, expected);
        if (!difference.Within(options.tolerance)) {
            std::cerr << "ffglhost: " << options.output << " differs from " << *options.expected
                      << ": " << description << "\n";
            return PictureDiffers;
        }
        std::cout << "matches " << *options.expected << ": " << description << "\n";
    }
    return Success;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(Utf8(argv[i]));
    HostOptions options;
    try {
        options = ffglhost::ParseHostOptions(arguments);
    } catch (const toolsupport::UsageError& error) {
        std::cerr << "ffglhost: " << error.what() << "\n"
                  << "Try 'ffglhost --help'.\n";
        return BadCommandLine;
    }
    if (options.help) {
        std::cout << ffglhost::HostUsage;
        return Success;
    }
    try {
        ffglhost::CheckOutputMayBeWritten(options);
    } catch (const toolsupport::UsageError& error) {
        std::cerr << "ffglhost: " << error.what() << "\n";
        return BadCommandLine;
    }
    try {
        return Run(options);
    } catch (const toolsupport::SettingError& error) {
        std::cerr << "ffglhost: " << error.what() << "\n";
        return BadCommandLine;
    } catch (const std::exception& error) {
        std::cerr << "ffglhost: " << error.what() << "\n";
        return Failed;
    }
}
