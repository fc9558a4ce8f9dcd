/*
 * Opens the plugins of a run and builds the rows to be measured; it needs a current GL context.
 * LoadRowsOf reads the parameter catalogue of the plugin under test from a short-lived instance,
 * resolves the settings against it, appends the two baselines and renders one small frame to start
 * the driver. Rows of the same plugin share one library, so LoadedRows links them by index, and
 * Bindings turns the indices into pointers for the benchmark. LoadRows sorts the failures: a bad
 * setting passes through unchanged, other runtime errors become a ToolError for a failed plugin.
 */
#include "BenchSetup.h"

#include "BaselinePlugins.h"
#include "HostFramebuffer.h"
#include "InputTexture.h"
#include "ParameterSetting.h"
#include "PluginInfo.h"
#include "PluginParameterQuery.h"
#include "RowInstance.h"
#include "TestPattern.h"
#include "ToolError.h"

#include <GL/glew.h>

namespace bench {
namespace {

// Also the size of the instance that is only asked for its parameters; neither use is measured, so
// small is enough.
constexpr FrameSize WarmUpSize{64, 36};

std::filesystem::path BaselinePath(const BenchOptions& options, const char* name) {
    return options.baselineDirectory / (std::string(name) + ".so");
}

// where names the option the settings came from, for the message of a setting that fails.
std::vector<toolsupport::ParameterSetting> Resolve(const toolsupport::ParameterCatalogue& catalogue,
                                                   const std::vector<std::string>& assignments,
                                                   const std::string& where) {
    std::vector<toolsupport::ParameterSetting> settings;
    for (const std::string& assignment : assignments) {
        try {
            settings.push_back(toolsupport::ResolveAssignment(catalogue, assignment));
        } catch (const toolsupport::SettingError& error) {
            // Thrown again as the same type, because LoadRows treats SettingError apart from other
            // errors. The prefix tells the user which option to look at, such as "--case soft".
            throw toolsupport::SettingError(where + ": " + error.what());
        }
    }
    return settings;
}

BenchRow MakeRow(std::string_view label, RowKind kind, const std::filesystem::path& plugin,
                 std::vector<std::string> assignments = {},
                 std::vector<toolsupport::ParameterSetting> settings = {}) {
    BenchRow row;
    row.label = std::string(label);
    row.kind = kind;
    row.pluginPath = plugin;
    row.assignments = std::move(assignments);
    row.settings = std::move(settings);
    return row;
}

// Runs use on the instance, then deinstantiates it whether use succeeded or threw.
template <typename Use> void UseThenDeinstantiate(RowInstance instance, Use use) {
    try {
        use(instance);
    } catch (...) {
        // Cleanup is an explicit call, so it is needed on both paths. The call for the normal path
        // stands outside the try block; inside it, a throwing Deinstantiate would land in this
        // handler and be run a second time.
        instance.Deinstantiate();
        throw;
    }
    instance.Deinstantiate();
}

void RenderWarmUpFrame(RowInstance& instance) {
    headless::HostFramebuffer target =
        headless::HostFramebuffer::Create(WarmUpSize.width, WarmUpSize.height);
    headless::InputTexture input = headless::InputTexture::Create(
        toolsupport::MakeTestPattern(WarmUpSize.width, WarmUpSize.height));
    instance.ProcessWatchedFrame(input, target);
    // Waits until the driver has really done the work, so that none of it is still queued when the
    // measuring starts.
    glFinish();
    input.Release();
    target.Release();
}

// Each plugin of the run loaded, its identity and catalogue read, the driver warmed up.
LoadedRows LoadRowsOf(const BenchOptions& options) {
    LoadedRows loaded;
    // Keeps rows and libraryOfRow the same length, so an index into one fits the other; rows
    // should be added through here only. With two cases and no --set, libraryOfRow ends up as 0,
    // 0, 0, 1, 2.
    const auto addRow = [&](BenchRow row, size_t library) {
        row.pluginName = toolsupport::ReadPluginInfo(loaded.libraries[library]).name;
        loaded.rows.push_back(std::move(row));
        loaded.libraryOfRow.push_back(library);
    };

    // The plugin under test has to be opened first: the rows below refer to it by the literal
    // index 0.
    loaded.libraries.push_back(headless::PluginLibrary::Open(options.plugin.string()));
    const headless::PluginLibrary& plugin = loaded.libraries.back();
    const BenchRow defaults = MakeRow(DefaultsRowLabel, RowKind::Plugin, options.plugin);
    // Declared outside the lambda because it is needed after the probe instance is gone. It must
    // be filled before the first Resolve call.
    toolsupport::ParameterCatalogue catalogue;
    UseThenDeinstantiate(
        RowInstance::Instantiate(plugin, defaults, WarmUpSize), [&](RowInstance& probe) {
            catalogue = toolsupport::ReadParameterCatalogue(plugin, probe.Session());
        });

    addRow(defaults, 0);
    if (!options.setAssignments.empty())
        addRow(MakeRow(SetRowLabel, RowKind::Plugin, options.plugin, options.setAssignments,
                       Resolve(catalogue, options.setAssignments, "--set")),
               0);
    for (const CaseSpec& spec : options.cases)
        addRow(MakeRow(spec.label, RowKind::Plugin, options.plugin, spec.assignments,
                       Resolve(catalogue, spec.assignments, "--case " + spec.label)),
               0);

    // References into a deque stay valid as it grows.
    const auto addBaseline = [&](std::string_view label,
                                 const char* fileName) -> const headless::PluginLibrary& {
        const std::filesystem::path path = BaselinePath(options, fileName);
        loaded.libraries.push_back(headless::PluginLibrary::Open(path.string()));
        addRow(MakeRow(label, RowKind::Baseline, path), loaded.libraries.size() - 1);
        return loaded.libraries.back();
    };
    const headless::PluginLibrary& passthrough =
        addBaseline(PassthroughRowLabel, PassthroughPluginName);
    addBaseline(BareEngravingRowLabel, BareEngravingPluginName);

    // The cheapest plugin warms the driver up, so that the first measured instantiation does not
    // pay for the driver's own start.
    UseThenDeinstantiate(
        RowInstance::Instantiate(passthrough, MakeRow(PassthroughRowLabel, RowKind::Baseline, {}),
                                 WarmUpSize),
        RenderWarmUpFrame);
    return loaded;
}

} // namespace

// The pointers lead into this object, so it must outlive the bindings, and no row may be added
// while they are in use, since a growing vector moves its elements.
std::vector<RowBinding> LoadedRows::Bindings() const {
    std::vector<RowBinding> bindings;
    for (size_t row = 0; row < rows.size(); ++row)
        bindings.push_back({&rows[row], &libraries[libraryOfRow[row]]});
    return bindings;
}

LoadedRows LoadRows(const BenchOptions& options) {
    try {
        return LoadRowsOf(options);
    } catch (const toolsupport::SettingError&) {
        // Caught ahead of std::runtime_error so that a mistyped setting is not reported as a
        // plugin failure.
        throw;
    } catch (const std::runtime_error& error) {
        // The plugin does not load, refuses an instance or answers what cannot be read.
        throw toolsupport::ToolError(toolsupport::ExitCode::PluginFailed, error.what());
    }
}

} // namespace bench
