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

class GpuProgram {
public:
    // True when a usable program is in place. An empty geometry source means no geometry stage.
    // An empty vertex source, or an empty fragment source without feedback varyings, is refused
    // and the program in place is kept; any other failure is logged and leaves no program.
    bool Build(std::string_view vertex, std::string_view geometry, std::string_view fragment);
    bool Build(std::string_view vertex, std::string_view fragment);
    void Release();

    GLuint ProgramId() const;
    // Transform-feedback outputs to capture; takes effect at the next Build.
    void AddFeedbackVarying(std::string name);

    // Asks GL once per name and keeps every answer, -1 included, until the program is released.
    GLint UniformLocation(std::string_view name);

    // Set a uniform of this program, which must be the one in use. A name the program does not
    // have changes nothing.
    void SetUniform1f(std::string_view name, float x);
    void SetUniform2f(std::string_view name, float x, float y);
    void SetUniform3f(std::string_view name, float x, float y, float z);
    void SetUniform4f(std::string_view name, float x, float y, float z, float w);
    void SetUniform1i(std::string_view name, int i);

private:
    // Freeing a share needs the host's context, so a share destroyed while held is only reported.
    struct ReportDroppedShare {
        void operator()(SharedProgramEntry* entry) const;
    };

    bool Link(std::string_view vertex, std::string_view geometry, std::string_view fragment,
              GLProgram& program) const;

    std::vector<std::string> feedbackVaryings;
    // Transparent comparison: names are looked up every frame without building a string.
    std::map<std::string, GLint, std::less<>> uniformLocations;
    std::unique_ptr<SharedProgramEntry, ReportDroppedShare> share;
};

} // namespace ffglex
