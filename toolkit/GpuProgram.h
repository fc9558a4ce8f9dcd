// One GLSL program and the uniform locations asked of it. Identical builds in one GL context share
// a single program object through ProgramShareRegistry. GL objects are made by Build and freed by
// Release only, while the host's context is current.
//
// Ownership follows GLName.h: the program's place among a shared program's users moves like a
// GLName and is reported when dropped while held.
#pragma once

#include "GLName.h"

#include <GL/glew.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ffglex {

struct SharedProgramEntry;
struct PendingLink;

enum class BuildProgress { Ready, Pending, Failed };

class GpuProgram {
public:
    // True when a usable program is in place. An empty geometry source means no geometry stage.
    // An empty vertex or fragment source is refused and the program in place is kept; any other
    // failure is logged and leaves no program.
    bool Build(std::string_view vertex, std::string_view geometry, std::string_view fragment);
    bool Build(std::string_view vertex, std::string_view fragment);
    // The same build, started without waiting for it: where the driver has
    // KHR_parallel_shader_compile it compiles on its own threads, and PollBuild asks whether it has
    // finished. ProgramId() is 0 until a poll answers Ready.
    void BeginBuild(std::string_view vertex, std::string_view fragment);
    // One completion query while the driver is still at work; without the extension it waits.
    BuildProgress PollBuild();
    void Release();

    GLuint ProgramId() const;

    // Asks GL once per name and keeps every answer, -1 included, until the program is released.
    GLint UniformLocation(std::string_view name);

    // Set a uniform of this program, which must be the one in use. A name the program does not
    // have changes nothing.
    void SetUniform1f(std::string_view name, float x);
    void SetUniform2f(std::string_view name, float x, float y);
    void SetUniform3f(std::string_view name, float x, float y, float z);
    void SetUniform4f(std::string_view name, float x, float y, float z, float w);
    void SetUniform1i(std::string_view name, int i);
    // A vec2 uniform to the size in uv of one texel of a width x height texture.
    void SetTexelSize(std::string_view name, int width, int height);

private:
    // Freeing a share needs the host's context, so a share destroyed while held is only reported.
    struct ReportDroppedShare {
        void operator()(SharedProgramEntry* entry) const;
    };

    struct ReleasePendingLink {
        void operator()(PendingLink* link) const;
    };

    // Compiles and links without asking GL for the outcome, so that a parallel compiler is not
    // waited for.
    std::unique_ptr<PendingLink, ReleasePendingLink>
    IssueLink(std::string_view vertex, std::string_view geometry, std::string_view fragment) const;
    // Reads the outcome, logs a failure, frees the shaders, and lists the program when it linked.
    bool FinishLink(std::string key);

    // Transparent comparison: names are looked up every frame without building a string.
    std::map<std::string, GLint, std::less<>> uniformLocations;
    std::unique_ptr<SharedProgramEntry, ReportDroppedShare> share;
    std::string pendingKey;
    std::unique_ptr<PendingLink, ReleasePendingLink> pending;
};

} // namespace ffglex
