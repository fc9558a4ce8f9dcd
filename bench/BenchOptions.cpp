/*
 * Turns the command line into a BenchOptions and holds the help text. ParseBenchOptions lets CLI11
 * collect the valued options as plain strings, then converts and checks them itself, so that a bad
 * number, label or combination ends in a toolsupport::UsageError worded here. Values that --quick
 * also presets wait in a GivenOptions until the whole line has been read; then each is settled
 * from the explicit value, the preset or the default, in that order. Case rows pass through
 * ParseCaseSpec, which splits the text but leaves parameter names and values to be resolved once
 * the plugin is loaded.
 */
#include "BenchOptions.h"

#include "BenchRow.h"
#include "CommandLineParsing.h"
#include "DefaultPlugin.h"
#include "NumberText.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <map>

namespace bench {
namespace {

// Goes through ParseFrameSizes just like a typed --sizes value. UsageText spells the same list out
// by hand, so a change here needs one there.
constexpr const char* DefaultSizes = "640x360,1280x720,1920x1080,3840x2160";
constexpr const char* QuickSizes = "64x36";
// Ends up in BenchOptions::frames, so a quick run measures an exact count per row and has no time
// budget.
constexpr int QuickFrames = 5;
constexpr int QuickWarmupFrames = 1;
// Zero seconds means that the time half of the warm-up condition is met from the start, and the
// frame count alone ends the warm-up.
constexpr double QuickWarmupSeconds = 0.0;
// The plugin reports its pass times every 30 frames, so a smaller count could end before the first
// report.
constexpr int QuickPassTimeFrames = 30;

// smallest is inclusive: with 1, the text "0" throws and "1" passes. Text that ParseExact cannot
// read and a number that is too small get the same message, which names the option and quotes what
// was typed.
int ParseCount(const std::string& option, const std::string& text, int smallest) {
    const std::optional<int> value = toolsupport::ParseExact<int>(text);
    if (!value || *value < smallest)
        throw toolsupport::UsageError(option + " takes a whole number of at least " +
                                      std::to_string(smallest) + ", not \"" + text + "\"");
    return *value;
}

// The finiteness test is needed next to the sign test. A NaN compares false with everything and
// would slip past "< 0.0", and an infinite warm-up time would keep the warm-up loop running for
// good. zeroAllowed separates --warmup-seconds, where 0 switches the time condition off, from
// --seconds, which needs a positive budget.
double ParseSeconds(const std::string& option, const std::string& text, bool zeroAllowed) {
    const std::optional<double> value = toolsupport::ParseExact<double>(text);
    if (!value || !std::isfinite(*value) || *value < 0.0 || (*value == 0.0 && !zeroAllowed))
        throw toolsupport::UsageError(option + " takes a " + (zeroAllowed ? "" : "positive ") +
                                      "number of seconds, not \"" + text + "\"");
    return *value;
}

// Empty parts are kept: "A=1,,B=2" gives "A=1", "" and "B=2". The result has at least one element,
// even for empty text, so callers that need content must test for it first.
std::vector<std::string> SplitAtCommas(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // After the last comma, find returns npos, and npos - start is still a huge count; substr
        // cuts it at the end of the text, so the same line also yields the final part.
        parts.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return parts;
        // May equal the text's size after a trailing comma. That is a valid position for find and
        // substr, and the next turn adds an empty part and returns.
        start = comma + 1;
    }
}

// Options given explicitly win over what --quick presets, wherever they stand.
struct GivenOptions {
    // Stays text because the preset and the default are text too; whichever wins goes through the
    // one ParseFrameSizes call.
    std::optional<std::string> sizes;
    std::optional<int> frames;
    // Empty means not given, which differs from 0: "--quick --warmup 0" asks for no further
    // warm-up frames and must beat the preset of 1.
    std::optional<int> warmupFrames;
    std::optional<double> warmupSeconds;
    std::optional<int> passTimeFrames;
};

} // namespace

// The comparison is exact and case-sensitive, so "Defaults" is free while "defaults" is taken. A
// new built-in label in BenchRow.h has to be added here as well, or a --case could use it too.
bool IsReservedRowLabel(std::string_view label) {
    return label == DefaultsRowLabel || label == SetRowLabel || label == PassthroughRowLabel ||
           label == BareEngravingRowLabel;
}

// The settings are plain text, as a user would type them, and are resolved only against the loaded
// plugin; a parameter name that no longer fits shows up then, not here. These cases skip
// ParseCaseSpec and thus its check for reserved labels. Their order is the row order, and
// UsageText lists the labels by hand.
std::vector<CaseSpec> StandardCases() {
    return {
        {"inertia-0", {"Inertia=0"}},
        {"studio-3d", {"Studio_3D=0.5"}},
        {"volume-3d", {"Volume_3D=0.5"}},
        {"motion", {"Motion_Mode=Motion"}},
        {"person-luma", {"Scope=Person", "Mask_Source=Luma Key"}},
        {"scale-50", {"Render_Scale=50%"}},
        {"sparks", {"Material=Sparks", "Debris=1", "Scope=Person"}},
        {"fragment", {"Material=Fragment", "Debris=1", "Scope=Person"}},
    };
}

// Splits at the first colon only, so later colons belong to the settings. "soft:Grain=0,Lines=300"
// gives the label "soft" and the assignments "Grain=0" and "Lines=300". Whether a part has the
// form NAME=VALUE is not looked at here.
CaseSpec ParseCaseSpec(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0)
        throw toolsupport::UsageError("--case \"" + std::string(text) +
                                      "\": expected LABEL:NAME=VALUE[,NAME=VALUE...]");
    CaseSpec spec;
    spec.label = std::string(text.substr(0, colon));
    if (IsReservedRowLabel(spec.label))
        throw toolsupport::UsageError("--case: the label \"" + spec.label +
                                      "\" is taken by a built-in row");
    const std::string_view settings = text.substr(colon + 1);
    // Has to come before the split, because SplitAtCommas turns empty text into one empty
    // assignment and not into an empty list.
    if (settings.empty())
        throw toolsupport::UsageError("--case \"" + std::string(text) + "\" has no settings");
    spec.assignments = SplitAtCommas(settings);
    return spec;
}

// Conversion starts after the whole line is parsed and follows the fixed order below. With several
// bad values, the message is therefore about the first one in this order, not the first one typed.
BenchOptions ParseBenchOptions(const std::vector<std::string>& arguments) {
    BenchOptions options;
    options.plugin = toolsupport::DefaultPluginPath();
    options.baselineDirectory = KORVO_BENCH_PLUGIN_DIR;
    GivenOptions given;

    CLI::App app("ffglbench", "ffglbench");
    // Without an argument this removes CLI11's own help flag, which would otherwise claim -h and
    // --help; both are registered below as an ordinary flag that only sets options.help.
    app.set_help_flag();
    // CLI11 keeps a reference to each string until parsing. A map leaves its elements in place as
    // it grows, whereas a growing vector would leave those references dangling.
    std::map<std::string, std::string> texts;
    // A repeated option is no error and the last one counts: "--frames 5 --frames 9" gives 9.
    for (const char* name :
         {"--plugin", "--baselines", "--sizes", "--seconds", "--min-frames", "--frames", "--warmup",
          "--warmup-seconds", "--batch", "--input", "--json", "--plot", "--pass-frames", "--cases"})
        app.add_option(name, texts[name])->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    std::vector<std::string> caseTexts;
    std::vector<std::string> unexpected;
    // Each -s takes exactly one value. Otherwise a vector option would go on swallowing the words
    // after it; this way "-s A=1 B=2" leaves "B=2" to the positional option below, where it is
    // reported as unexpected.
    app.add_option("-s,--set", options.setAssignments)->allow_extra_args(false);
    app.add_option("--case", caseTexts)->allow_extra_args(false);
    app.add_flag("--quick", options.quick);
    app.add_flag("--moving", options.moving);
    bool noPassTimes = false;
    app.add_flag("--no-pass-times", noPassTimes);
    app.add_flag("--collect-pass-times", options.collectPassTimes);
    app.add_flag("-h,--help", options.help);
    app.add_flag("-V,--version", options.version);
    // A name without dashes makes this a positional option. It catches stray words so that they
    // can be refused with a message that quotes the first of them.
    app.add_option("arguments", unexpected);
    try {
        toolsupport::ParseCommandLine(app, arguments);
    } catch (const toolsupport::UsageError& error) {
        throw toolsupport::UsageError(std::string(error.what()) + " (see --help)");
    }
    if (!unexpected.empty())
        throw toolsupport::UsageError("unexpected argument \"" + unexpected.front() +
                                      "\"; ffglbench takes only options (see --help)");
    options.passTimes = !noPassTimes;
    // Tells an absent option (null) from one given with an empty value. texts has an entry for
    // every name from the registration on, so looking at the string alone could not show the
    // difference.
    const auto given_ = [&](const char* name) -> const std::string* {
        return app.count(name) > 0 ? &texts[name] : nullptr;
    };
    if (const std::string* value = given_("--plugin"))
        options.plugin = *value;
    if (const std::string* value = given_("--baselines"))
        options.baselineDirectory = *value;
    if (const std::string* value = given_("--sizes"))
        given.sizes = *value;
    if (const std::string* value = given_("--seconds"))
        options.secondsPerRow = ParseSeconds("--seconds", *value, false);
    if (const std::string* value = given_("--min-frames"))
        options.minFrames = ParseCount("--min-frames", *value, 1);
    if (const std::string* value = given_("--frames"))
        given.frames = ParseCount("--frames", *value, 1);
    // Zero is allowed, since each row's instance renders one unmeasured frame before the warm-up
    // loop in any case.
    if (const std::string* value = given_("--warmup"))
        given.warmupFrames = ParseCount("--warmup", *value, 0);
    if (const std::string* value = given_("--warmup-seconds"))
        given.warmupSeconds = ParseSeconds("--warmup-seconds", *value, true);
    if (const std::string* value = given_("--batch"))
        options.batch = ParseCount("--batch", *value, 1);
    if (const std::string* value = given_("--input"))
        options.input = *value;
    if (const std::string* value = given_("--json"))
        options.jsonPath = *value;
    // The ending is compared case-sensitively, so "x.SVG" is refused too, and so is a file called
    // just ".svg", which has no extension for std::filesystem.
    if (const std::string* value = given_("--plot")) {
        // The chart is SVG text; a viewer opening "x.png" would call it a broken picture.
        if (std::filesystem::path(*value).extension() != ".svg")
            throw toolsupport::UsageError("--plot \"" + *value +
                                          "\": the chart is SVG, so the name must end in .svg");
        options.plotPath = *value;
    }
    if (options.moving && options.input)
        throw toolsupport::UsageError(
            "--moving and --input exclude each other: the moving input is a "
            "generated figure");
    if (const std::string* value = given_("--pass-frames"))
        given.passTimeFrames = ParseCount("--pass-frames", *value, 1);
    // Must run before the --case loop: it replaces the whole list, and the loop then appends to it
    // and checks new labels against the standard ones.
    if (const std::string* value = given_("--cases")) {
        if (*value != "standard")
            throw toolsupport::UsageError("--cases \"" + *value +
                                          "\": the one set is \"standard\"");
        options.cases = StandardCases();
    }
    for (const std::string& text : caseTexts) {
        CaseSpec spec = ParseCaseSpec(text);
        // The list already holds the standard cases if they were asked for, so the label "sparks"
        // is taken with --cases standard and free without it.
        for (const CaseSpec& earlier : options.cases)
            if (earlier.label == spec.label)
                throw toolsupport::UsageError("--case: the label \"" + spec.label +
                                              "\" is used twice");
        options.cases.push_back(std::move(spec));
    }

    try {
        // A failure is turned from std::invalid_argument into UsageError, the type that callers of
        // ParseBenchOptions are told to expect.
        options.sizes =
            ParseFrameSizes(given.sizes.value_or(options.quick ? QuickSizes : DefaultSizes));
    } catch (const std::invalid_argument& error) {
        throw toolsupport::UsageError(std::string("--sizes: ") + error.what());
    }
    // Stays empty without --frames and --quick, and that emptiness is what selects the time
    // budget.
    options.frames = given.frames;
    if (!options.frames && options.quick)
        options.frames = QuickFrames;
    // options.warmupFrames on the right still holds its initial value from BenchOptions.h, because
    // nothing above writes it. So "--quick --warmup 7" gives 7, "--quick" alone gives 1 and
    // neither gives 3. The two settings below work the same way.
    options.warmupFrames =
        given.warmupFrames.value_or(options.quick ? QuickWarmupFrames : options.warmupFrames);
    options.warmupSeconds =
        given.warmupSeconds.value_or(options.quick ? QuickWarmupSeconds : options.warmupSeconds);
    options.passTimeFrames =
        given.passTimeFrames.value_or(options.quick ? QuickPassTimeFrames : options.passTimeFrames);
    return options;
}

// The defaults quoted in this text are typed in by hand; they must be kept in step with the
// initial values in BenchOptions.h and the Quick constants above. --collect-pass-times is left out
// because the benchmark passes it to its own helper process.
std::string UsageText() {
    return R"(usage: ffglbench [options]

Measures the frame time of an FFGL plugin in the headless host, next to two baselines (a
passthrough effect and a bare one-pass engraving), at several frame sizes.

The table's ratio columns divide each row's median wall time by a baseline's: "x passthrough"
by the passthrough effect's (one textured quad, the cheapest frame a plugin can render: what
the frame costs above the bare minimum), "x bare-engraving" by the bare one-pass engraving's
(the Vura line formulas without the framework: what the framework's fields and passes cost).
The "spread" column is the interquartile range of the row's frame times as a share of its
median; a row whose spread is above 20% is named in a warning, since its median (and every
ratio to it) may move between runs by more than a feature costs.

  --plugin PATH           plugin under test (default: the Korvoi Vura plugin of this build)
  --sizes WxH[,WxH...]    frame sizes (default 640x360,1280x720,1920x1080,3840x2160)
  --seconds S             timed seconds per row and size (default 2): rounds go on until every
                          row's frames have taken S seconds, the rows keeping one pace (S/20 a
                          round) so that cheap and dear rows stay interleaved to the end
  --min-frames N          ... and every row has at least N frames (default 10)
  --frames N              exactly N measured frames per row and size instead of a time budget
  --warmup N              unmeasured frames per row and size after the first one (default 3)
  --warmup-seconds S      ... and warm-up rounds go on until S seconds after the rows' first
                          frames (default 2; 0 with --quick): a plugin may switch to cheaper
                          programs once its settings have stood still for a while
  --batch N               frames per row in each interleaved turn, at least (default 1)
  -s, --set NAME=VALUE    adds the row "set": the plugin with these settings (repeatable; all
                          --set options make one row, the last one for a name wins), as
                          ffglrender takes them: NAME is a parameter name or display name,
                          VALUE a number, on/off or an option label
  --case LABEL:NAME=VALUE[,NAME=VALUE...]
                          adds a row LABEL with these settings (repeatable)
  --cases standard        adds a row per feature that costs a frame something: inertia-0,
                          studio-3d, volume-3d, motion, person-luma, scale-50, and sparks and
                          fragment (debris with Scope=Person); --case rows follow them
  --input FILE            PNG or JPEG input, resized to each frame size (default: a generated
                          test pattern with colour gradients and alpha)
  --moving                a new input picture every frame instead of a still one: a keyed
                          figure (a textured oval over transparency, found by the alpha key and
                          the default luma key) sliding across the frame and back, 4 px a frame
                          at 640 wide and in proportion, so that motion, physics and debris have
                          work; every row sees the same frames, uploaded outside the timed call;
                          not with --input
  --json PATH             also writes the figures as JSON to PATH (its folder must exist; that
                          is checked before the run); "-" writes JSON to standard output and
                          moves the table to standard error
  --plot FILE.svg         also writes an SVG bar chart of every row's "x passthrough" ratio, a
                          bar per size (the name must end in .svg; its folder must exist, which
                          is checked before the run)
  --no-pass-times         skips collecting the plugin's own per-stage GPU times
  --pass-frames N         frames per row and size while collecting them (default 60; the
                          plugin reports the mean of every 30)
  --quick                 smoke run: 64x36, 5 frames, 1 warm-up frame (explicit options win)
  -h, --help              this text
  -V, --version           the version

Exit status: 0 ok; 1 failure, a --json or --plot file that cannot be written included; 2 bad
command line or setting.
)";
}

} // namespace bench
