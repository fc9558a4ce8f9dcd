// Pictures and sizes as hosts hand them over: textures larger than their picture, inputs that are
// missing or of another size, and a viewport that changes size from frame to frame.
#include "Checks.h"
#include "GLInteger.h"
#include "SteadyPictures.h"
#include "TestHost.h"
#include "TestPattern.h"

#include <algorithm>

namespace ffglcheck {
namespace {

constexpr uint32_t FrameWidth = 48;
constexpr uint32_t FrameHeight = 27;

// A request as a host fills it, however badly.
struct OddRequest {
    const char* what;
    // Sent as it stands, whether or not the array below is given.
    uint32_t count;
    // When false, the request carries a null array pointer.
    bool arrayGiven;
    // When false, the array is there but its first entry is null.
    bool firstGiven;
    FFGLTextureStruct texture;
};

// The array has two entries whatever the count says, so a request for two inputs has two valid
// descriptions behind it. They live on this stack frame, just for the one call.
FFResult SendRequest(Instance& instance, const headless::HostFramebuffer& target, OddRequest odd) {
    FFGLTextureStruct textures[2] = {odd.texture, odd.texture};
    // Only the first entry can be made null; the second points to a copy of the same texture.
    FFGLTextureStruct* pointers[2] = {odd.firstGiven ? &textures[0] : nullptr, &textures[1]};
    const ProcessOpenGLStruct request{odd.count, odd.arrayGiven ? pointers : nullptr,
                                      target.Name()};
    target.Bind();
    const auto answer = static_cast<FFResult>(
        instance.Call(FF_PROCESS_OPENGL, &request, std::string("a frame with ") + odd.what));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return answer;
}

} // namespace

// First compares a picture in larger textures with the same picture in a texture of its size, then
// sends malformed requests to one instance and ends with a good frame.
void CheckInputs(CheckRun& run) {
    TestHost host(run.pluginPath, run.report);
    const toolsupport::ParameterCatalogue& parameters = host.Parameters();
    const headless::Image picture = toolsupport::MakeTestPattern(FrameWidth, FrameHeight);
    const headless::InputTexture& tight = host.Input(picture);
    const headless::HostFramebuffer& target = host.Target(FrameWidth, FrameHeight);
    std::unique_ptr<Instance> instance = host.RequireInstance(FrameWidth, FrameHeight);

    // A picture in a larger texture: what lies beyond it must never reach the output.
    std::string margins;
    // The comparison sets pictures of different instances side by side, which means something only
    // if the settings hold the picture still. Without such settings this part is skipped and the
    // summary says so.
    if (std::optional<Settings> steady = FindSteadySettings(*instance, parameters, tight, target)) {
        // The search is done with this instance; it ends before render makes its own, and a new
        // one takes its place after the comparison.
        instance->Deinstantiate();
        // Each picture comes from a new instance with the same settings and the same number of
        // frames, so nothing carried over from an earlier input can cause a difference.
        const auto render = [&](const headless::InputTexture& input) {
            std::unique_ptr<Instance> fresh = host.RequireInstance(FrameWidth, FrameHeight);
            ApplySettings(*fresh, *steady);
            std::vector<float> rendered = RenderFrames(*fresh, input, target, SettleFrames + 2);
            fresh->Deinstantiate();
            return rendered;
        };
        const std::vector<float> reference = render(tight);
        // The textures are 61x34 and 96x54 for a picture of 48x27. In the second the picture ends
        // at coordinate 0.5, so a plugin that samples up to 1 shows the green margin.
        for (const auto& [width, height, margin] :
             {std::tuple{FrameWidth + 13, FrameHeight + 7, headless::Rgba8{255, 0, 255, 255}},
              std::tuple{FrameWidth * 2, FrameHeight * 2, headless::Rgba8{0, 255, 0, 255}}}) {
            const PictureDistance distance =
                Distance(render(host.Input(picture, width, height, margin)), reference);
            // Texture coordinates scaled to the picture land a rounding error apart; the
            // margin, where it shows, is a whole different colour.
            if (distance.largest > 1.0f / 255.0f)
                run.report.Fail("the picture in a " + std::to_string(width) + "x" +
                                std::to_string(height) +
                                " texture renders unlike the same picture in a texture of its "
                                "size (the texture's margin shows?): " +
                                distance.Describe());
        }
        margins = "pictures in larger textures compared with their own size (under " +
                  DescribeSettings(*steady, parameters) + ")";
        // The odd requests start from a new instance without the steady settings.
        instance = host.RequireInstance(FrameWidth, FrameHeight);
    } else {
        margins = "no settings hold the picture still: margins not compared";
    }

    const FFGLTextureStruct good = tight.Description();
    const headless::InputTexture& large = host.PatternInput(FrameWidth * 3, FrameHeight * 2);
    const headless::InputTexture& small = host.PatternInput(7, 5);
    const headless::InputTexture& single = host.PatternInput(1, 1);
    // The fields are what, count, arrayGiven, firstGiven and texture. The 0x0 entry keeps a real
    // texture and its full hardware size and has only the picture size at 0. The last entry
    // announces two inputs and backs both.
    const OddRequest requests[] = {
        {"no inputs", 0, false, false, good},
        {"one input but no array", 1, false, false, good},
        {"a null first input", 1, true, false, good},
        {"texture name 0", 1, true, true,
         FFGLTextureStruct{FrameWidth, FrameHeight, FrameWidth, FrameHeight, 0}},
        {"an input of size 0x0", 1, true, true,
         FFGLTextureStruct{0, 0, FrameWidth, FrameHeight, good.Handle}},
        {"an input larger than the viewport", 1, true, true, large.Description()},
        {"an input smaller than the viewport", 1, true, true, small.Description()},
        {"a 1x1 input", 1, true, true, single.Description()},
        {"more inputs than the plugin takes", 2, true, true, good},
    };
    for (const OddRequest& odd : requests) {
        const FFResult answer = SendRequest(*instance, target, odd);
        // Succeeding and failing are both fair answers to an odd request; any other number is
        // reported.
        if (answer != FF_SUCCESS && answer != FF_FAIL)
            run.report.Fail(std::string("a frame with ") + odd.what + " answered " +
                            std::to_string(answer));
        // Audited only on success, as a refused frame need not have drawn a picture.
        if (answer == FF_SUCCESS)
            host.AuditFrame(target, std::string("a frame with ") + odd.what);
    }
    // And it goes on as if nothing happened.
    if (instance->Frame(&tight, target) != FF_SUCCESS)
        run.report.Fail("a good frame after the odd ones failed");
    else
        host.AuditFrame(target, "a good frame after the odd ones");
    instance->Deinstantiate();
    run.report.Summary(margins + "; " + std::to_string(std::size(requests)) +
                       " odd requests answered");
}

// Takes one instance through all the sizes in random order, then makes new instances at odd sizes.
// The two parts differ in that the second sends no FF_RESIZE of its own.
void CheckResize(CheckRun& run) {
    TestHost host(run.pluginPath, run.report);
    const GLint largest = headless::GLInteger(GL_MAX_TEXTURE_SIZE);
    std::vector<std::pair<uint32_t, uint32_t>> sizes = {
        {1, 1},   {2, 1},   {1, 2},    {3, 3},    {17, 9}, {9, 17},
        {97, 61}, {61, 97}, {160, 90}, {90, 160}, {1, 64}, {64, 1},
    };
    // The levels add up: 12 sizes at the lowest, 14 from level 6, 16 from level 8 and 17 from
    // level 10.
    if (run.level >= 6) {
        sizes.push_back({641, 359});
        sizes.push_back({359, 641});
    }
    if (run.level >= 8) {
        // The largest size GL allows, as strips that stay cheap to render.
        sizes.push_back({static_cast<uint32_t>(largest), 2});
        sizes.push_back({2, static_cast<uint32_t>(largest)});
    }
    if (run.level >= 10)
        sizes.push_back({3840, 2160});
    // The order comes from the run's own generator, so it changes with that generator's state and
    // growing and shrinking steps mix.
    std::shuffle(sizes.begin(), sizes.end(), run.random);

    // The input keeps its size throughout, so it matches the viewport in almost no frame.
    const headless::InputTexture& input = host.PatternInput(64, 36);
    std::unique_ptr<Instance> instance = host.RequireInstance(64, 36);
    uint32_t frames = 0;
    // The storm: every size in turn on one instance, each for a frame or two, then back.
    for (const auto& [width, height] : sizes) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        headless::HostFramebuffer& target = host.Target(width, height);
        // Sent before the frame, so that the plugin knows the new size when it draws. A failure is
        // reported, but the frame is tried anyway.
        if (instance->Resize(width, height) != FF_SUCCESS)
            run.report.Fail("FF_RESIZE to " + size + " failed");
        // The bound is drawn anew at each test: frame 0 runs in any case, frame 1 only if the draw
        // gives 1, and frame 2 is never below the bound. Failed frames are counted too.
        for (uint32_t frame = 0; frame < 1 + run.Pick(0, 1); ++frame, ++frames)
            if (instance->Frame(&input, target, "a frame at " + size) != FF_SUCCESS)
                run.report.Fail("a frame at " + size + " failed");
        host.AuditFrame(target, "the frame at " + size);
        // Released only after the audit, which needs the picture.
        target.Release();
    }
    instance->Deinstantiate();
    // Instances made at the odd sizes from the start.
    for (const auto& [width, height] :
         {std::pair{1u, 1u}, std::pair{9u, 17u}, std::pair{64u, 1u}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        headless::HostFramebuffer& target = host.Target(width, height);
        std::unique_ptr<Instance> fresh = host.RequireInstance(width, height);
        if (fresh->Frame(&input, target, "a first frame at " + size) != FF_SUCCESS)
            run.report.Fail("the first frame of an instance made at " + size + " failed");
        host.AuditFrame(target, "the first frame at " + size);
        fresh->Deinstantiate();
        ++frames;
    }
    // The longest side over all sizes, 160 at the lowest level and 641 from level 6. From level 8
    // the strips usually decide it, and the summary then names the GL limit.
    uint32_t longest = 0;
    for (const auto& [width, height] : sizes)
        longest = std::max({longest, width, height});
    run.report.Summary(std::to_string(sizes.size()) + " sizes from 1x1 to a side of " +
                       std::to_string(longest) +
                       (longest == static_cast<uint32_t>(largest) ? " (GL_MAX_TEXTURE_SIZE)" : "") +
                       ", " + std::to_string(frames) + " frames");
    run.report.Measure("sizes", sizes.size());
}

} // namespace ffglcheck
