/*
 * Measures GPU time per stage with elapsed-time queries, of which GL allows one active at a time.
 * Begin therefore ends the open stage before it starts the next, and FrameEnd ends the last one
 * and adds the results to running sums. Every thirtieth frame the averages are printed and the
 * sums start over. Both calls first check for a change of GL context, because the stored queries
 * belong to a single one.
 */
#include "PassTimer.h"

#include "Environment.h"

namespace fx {

namespace {

// Read once, while the library is loaded.
const bool passTimesAtLoad = EnvironmentHas("FX_PASS_TIMES");

} // namespace

PassTimer::PassTimer(bool on, std::FILE* out) : on(on), out(out) {}

PassTimer::~PassTimer() {
    // The process is ending and the queries' context with it.
    ForgetQueries();
}

void PassTimer::ForgetQueries() {
    for (ffglex::GLQuery& query : queries)
        query.Disown();
}

PassTimer& PassTimer::Process() {
    static PassTimer timer(passTimesAtLoad, stderr);
    return timer;
}

void PassTimer::Begin(PassStage stage) {
    if (!on)
        return;
    FollowCurrentContext();
    const int slot = static_cast<int>(stage);
    // Without a query the stage that is open keeps running and takes in this one's time.
    if (!queries[slot].Create())
        return;
    if (open >= 0)
        glEndQuery(GL_TIME_ELAPSED);
    glBeginQuery(GL_TIME_ELAPSED, queries[slot].Get());
    issued[slot] = true;
    open = slot;
}

void PassTimer::FrameEnd() {
    if (!on)
        return;
    FollowCurrentContext();
    if (open >= 0)
        glEndQuery(GL_TIME_ELAPSED);
    open = -1;
    for (int slot = 0; slot < PassStageCount; ++slot) {
        // A stage that did not run has no new result to read; it adds nothing, yet its average is
        // still divided by 30.
        if (!issued[slot])
            continue;
        GLuint64 nanoseconds = 0;
        // Waits until the GPU has the result; 2,500,000 nanoseconds then add 2.5 to the sum.
        glGetQueryObjectui64v(queries[slot].Get(), GL_QUERY_RESULT, &nanoseconds);
        sums[slot] += static_cast<double>(nanoseconds) / 1e6;
        issued[slot] = false;
    }
    if (++frames % FramesPerLine != 0)
        return;
    std::fprintf(out,
                 "passes ms: stab %.3f fields %.3f hist %.3f pre %.3f state %.3f main %.3f blit "
                 "%.3f debris %.3f\n",
                 sums[0] / FramesPerLine, sums[1] / FramesPerLine, sums[2] / FramesPerLine,
                 sums[3] / FramesPerLine, sums[4] / FramesPerLine, sums[5] / FramesPerLine,
                 sums[6] / FramesPerLine, sums[7] / FramesPerLine);
    std::fflush(out);
    sums.fill(0.0);
}

void PassTimer::FollowCurrentContext() {
    const GLContextId current = CurrentGLContext();
    if (current == context)
        return;
    // The other context's queries are left to it; it may be gone already.
    context = current;
    // Deleting the old names here would act on the current context's objects instead.
    ForgetQueries();
    issued.fill(false);
    open = -1;
}

} // namespace fx
