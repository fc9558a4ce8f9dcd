// Instances that share a process: two in one GL context with different settings, and instances
// in two contexts, must each render what they would render alone. Whatever a plugin shares
// between instances (programs, render targets, state kept per context) must keep them apart.
#include "Checks.h"
#include "SteadyPictures.h"
#include "TestHost.h"
#include "TestPattern.h"

namespace ffglcheck {
namespace {

constexpr uint32_t FrameWidth = 48;
constexpr uint32_t FrameHeight = 27;

// Two settings to tell instances apart by their pictures; empty when the plugin has none.
struct Contrast {
    Settings first;
    Settings second;
    // Both settings in words, for the summary of the check.
    std::string described;
};

// Looks for settings whose picture holds still, then for others that hold still and look
// different. Both are needed: a picture that moves by itself could not be compared later, and two
// equal pictures would hide a mix-up between instances. The result is empty if either search
// fails.
std::optional<Contrast> FindContrast(TestHost& host, const headless::InputTexture& input,
                                     const headless::HostFramebuffer& target) {
    const toolsupport::ParameterCatalogue& parameters = host.Parameters();
    std::unique_ptr<Instance> probe = host.RequireInstance(FrameWidth, FrameHeight);
    std::optional<Contrast> contrast;
    if (std::optional<Settings> steady = FindSteadySettings(*probe, parameters, input, target)) {
        if (std::optional<Settings> other =
                FindOtherSteadySettings(*probe, parameters, *steady, input, target))
            contrast = Contrast{*steady, *other,
                                DescribeSettings(*steady, parameters) + " against " +
                                    DescribeSettings(*other, parameters)};
    }
    // Reached whether or not a contrast was found, so the probe is gone before the reference
    // pictures are rendered.
    probe->Deinstantiate();
    return contrast;
}

// What an instance with these settings renders alone, after frames frames.
std::vector<float> RenderAlone(TestHost& host, const Settings& settings,
                               const headless::InputTexture& input,
                               const headless::HostFramebuffer& target, uint32_t frames) {
    // A new instance for each reference, so nothing is carried over from earlier frames, and it is
    // deinstantiated before the picture is returned.
    std::unique_ptr<Instance> alone = host.RequireInstance(FrameWidth, FrameHeight);
    ApplySettings(*alone, settings);
    std::vector<float> picture = RenderFrames(*alone, input, target, frames);
    alone->Deinstantiate();
    return picture;
}

// Two settings and what each renders alone after the same number of frames.
struct AloneReferences {
    Contrast contrast;
    // Kept with the pictures because an instance compared with them must have rendered this same
    // number of frames.
    uint32_t frames;
    std::vector<float> first;
    std::vector<float> second;
};

// Has to run before the check makes the instances it wants to compare, or the references would not
// be rendered alone. The two are rendered one after the other, with the first instance gone before
// the second is made.
AloneReferences RenderAloneReferences(TestHost& host, const headless::InputTexture& input,
                                      const headless::HostFramebuffer& target, int level) {
    std::optional<Contrast> contrast = FindContrast(host, input, target);
    if (!contrast)
        throw CheckNotApplicable("no settings give two different pictures that hold still");
    // A higher level adds frames to the references and so also to the interleaving: level 3 gives
    // SettleFrames + 3.
    const uint32_t frames = SettleFrames + static_cast<uint32_t>(level);
    std::vector<float> first = RenderAlone(host, contrast->first, input, target, frames);
    std::vector<float> second = RenderAlone(host, contrast->second, input, target, frames);
    return {std::move(*contrast), frames, std::move(first), std::move(second)};
}

void ExpectSame(CheckReport& report, const std::string& what, const std::vector<float>& actual,
                const std::vector<float>& alone) {
    // An empty picture is how a failed frame arrives here. It is reported as such and not passed
    // on to Distance, which would have nothing to compare.
    if (actual.empty()) {
        report.Fail(what + ": a frame failed");
        return;
    }
    const PictureDistance distance = Distance(actual, alone);
    if (!distance.Same())
        report.Fail(what + " differs from the same instance alone: " + distance.Describe());
}

// One instance's share of interleaved frames in its own context.
struct Member {
    // Borrowed, like the input and the target: the check keeps the owner and must not release it
    // while the member is still in use. Copying a Member therefore makes no second instance.
    Instance* instance;
    const headless::InputTexture* input;
    const headless::HostFramebuffer* target;
    // The picture of the latest frame, read out into memory of its own, so that members may share
    // a target without losing it. Empty until the first frame.
    std::vector<float> last;
};

// Gives each member one frame per round: two members A and B over 3 frames render A B A B A B.
// Every frame of one thus follows a frame of another, where state left behind in the plugin or in
// GL would show.
void Interleave(std::vector<Member>& members, uint32_t frames) {
    for (uint32_t frame = 0; frame < frames; ++frame)
        for (Member& member : members) {
            // GL calls go to whichever context is current, and the previous member may have used
            // another one.
            member.instance->Context().MakeCurrent();
            member.last = RenderFrames(*member.instance, *member.input, *member.target, 1);
        }
}

} // namespace

// Renders the references, then runs two instances with different settings in turns in one context,
// and last lets one of them go on after the other has ended.
void CheckTwoInstances(CheckRun& run) {
    TestHost host(run.pluginPath, run.report);
    const headless::InputTexture& input = host.PatternInput(FrameWidth, FrameHeight);
    const headless::HostFramebuffer& target = host.Target(FrameWidth, FrameHeight);
    const headless::HostFramebuffer& otherTarget = host.Target(FrameWidth, FrameHeight);
    const AloneReferences alone = RenderAloneReferences(host, input, target, run.level);
    const Contrast& contrast = alone.contrast;
    const uint32_t frames = alone.frames;

    std::unique_ptr<Instance> first = host.RequireInstance(FrameWidth, FrameHeight);
    std::unique_ptr<Instance> second = host.RequireInstance(FrameWidth, FrameHeight);
    // Both instances exist and both are set before the first frame. A plugin that kept its
    // parameters per process would have the first settings overwritten by the second, and the
    // first instance's picture would give it away.
    ApplySettings(*first, contrast.first);
    ApplySettings(*second, contrast.second);
    std::vector<Member> members{{first.get(), &input, &target, {}},
                                {second.get(), &input, &otherTarget, {}}};
    Interleave(members, frames);
    ExpectSame(run.report, "the first instance, frames interleaved", members[0].last, alone.first);
    ExpectSame(run.report, "the second instance, frames interleaved", members[1].last,
               alone.second);
    // The first goes; the second must not lose anything it shared with it.
    first->Deinstantiate();
    // The copy still points to the living second instance, which carries on from where it was and
    // does not start again.
    std::vector<Member> survivor{members[1]};
    Interleave(survivor, 2);
    // The survivor has now rendered frames + 2 in all, so the earlier reference no longer fits. If
    // frames is 10, this one renders 12 from a new instance.
    std::vector<float> secondLonger = RenderAlone(host, contrast.second, input, target, frames + 2);
    ExpectSame(run.report, "the second instance after the first was deinstantiated",
               survivor[0].last, secondLonger);
    second->Deinstantiate();
    run.report.Summary("two instances, " + contrast.described + ", " + std::to_string(frames) +
                       " interleaved frames: each as alone");
}

// Goes through three stages: instances in two contexts rendering in turns, the first context going
// on after the second has ended, and a new context made once all earlier instances are gone.
void CheckTwoContexts(CheckRun& run) {
    TestHost host(run.pluginPath, run.report);
    const headless::InputTexture& input = host.PatternInput(FrameWidth, FrameHeight);
    const headless::HostFramebuffer& target = host.Target(FrameWidth, FrameHeight);
    const AloneReferences alone = RenderAloneReferences(host, input, target, run.level);
    const Contrast& contrast = alone.contrast;
    const uint32_t frames = alone.frames;

    std::unique_ptr<Instance> inFirst = host.RequireInstance(FrameWidth, FrameHeight);
    ApplySettings(*inFirst, contrast.first);

    // A second context of the host's, with its own copy of the picture and its own framebuffer.
    headless::GLContext other = headless::GLContext::Create();
    // The texture and the framebuffer belong to the context that is current when they are made, so
    // they have to follow the creation of the second context directly, before anything makes the
    // first current again.
    headless::InputTexture otherInput =
        headless::InputTexture::Create(toolsupport::MakeTestPattern(FrameWidth, FrameHeight));
    headless::HostFramebuffer otherTarget =
        headless::HostFramebuffer::Create(FrameWidth, FrameHeight, GL_RGBA32F);
    // The second context gets both settings. One instance there matches the one in the first
    // context, the other differs from it, so state mixed up by settings or by context has a
    // picture to show in. The two share otherTarget.
    std::unique_ptr<Instance> secondThere = host.RequireInstance(FrameWidth, FrameHeight, &other);
    std::unique_ptr<Instance> firstThere = host.RequireInstance(FrameWidth, FrameHeight, &other);
    ApplySettings(*secondThere, contrast.second);
    ApplySettings(*firstThere, contrast.first);

    std::vector<Member> members{{inFirst.get(), &input, &target, {}},
                                {secondThere.get(), &otherInput, &otherTarget, {}},
                                {firstThere.get(), &otherInput, &otherTarget, {}}};
    Interleave(members, frames);
    ExpectSame(run.report, "the instance in the first context", members[0].last, alone.first);
    ExpectSame(run.report, "the other settings in the second context", members[1].last,
               alone.second);
    ExpectSame(run.report, "the same settings in the second context", members[2].last, alone.first);

    // The second context ends, as when a host closes a window; the first goes on.
    other.MakeCurrent();
    secondThere->Deinstantiate();
    firstThere->Deinstantiate();
    otherInput.Release();
    otherTarget.Release();
    host.CollectGLErrors(other, "releasing the second context's objects");
    other.Release();
    // The context just released was the current one. RenderAlone below works in the host's own
    // context.
    host.Context().MakeCurrent();
    // Two more frames on top of those already rendered, hence a reference of frames + 2.
    std::vector<Member> survivor{members[0]};
    Interleave(survivor, 2);
    ExpectSame(run.report, "the first context's instance after the second context ended",
               survivor[0].last, RenderAlone(host, contrast.first, input, target, frames + 2));
    // With this, no instance is left when the third context is made, so whatever the plugin still
    // remembers from the earlier ones is left over.
    inFirst->Deinstantiate();

    // A context made afterwards may reuse the old one's identity: nothing stale may reach it.
    headless::GLContext third = headless::GLContext::Create();
    headless::InputTexture thirdInput =
        headless::InputTexture::Create(toolsupport::MakeTestPattern(FrameWidth, FrameHeight));
    headless::HostFramebuffer thirdTarget =
        headless::HostFramebuffer::Create(FrameWidth, FrameHeight, GL_RGBA32F);
    std::unique_ptr<Instance> later = host.RequireInstance(FrameWidth, FrameHeight, &third);
    ApplySettings(*later, contrast.first);
    // This instance starts from zero, so it is compared after frames frames with the first
    // reference, not with the longer one.
    ExpectSame(run.report, "an instance in a context made after the second ended",
               RenderFrames(*later, thirdInput, thirdTarget, frames), alone.first);
    later->Deinstantiate();
    thirdInput.Release();
    thirdTarget.Release();
    host.CollectGLErrors(third, "releasing the third context's objects");
    third.Release();
    // Leaves the host's own context current, as the third one no longer exists when host is
    // destroyed.
    host.Context().MakeCurrent();
    run.report.Summary("instances in two contexts, " + contrast.described +
                       "; a context ended and a new one began: each as alone");
}

} // namespace ffglcheck
