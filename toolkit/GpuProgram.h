// One GLSL program and the uniform locations asked of it. Identical builds in one GL context share
// a single program object through ProgramShareRegistry. GL objects are made by Build and freed by
// Release only, while the host's context is current.
//
// Ownership: a move hands the program (and its place among a shared program's users) over and
// leaves the source empty. A program that holds GL objects must be released before it is
// destroyed or assigned to; otherwise its program, or its share of one, could never be freed,
// and the leak is reported (ReportDroppedHandles) rather than passed on.
#pragma once

#include <GL/glew.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ffglex {

struct SharedProgramEntry;

class GpuProgram {
public:
    GpuProgram() = default;
    ~GpuProgram();

    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;
    GpuProgram(GpuProgram&& other) noexcept;
    // Meant for an empty program: see the ownership rule above.
    GpuProgram& operator=(GpuProgram&& other) noexcept;

    // True when a usable program is in place. An empty geometry source means no geometry stage.
    // An empty vertex source, or an empty fragment source without feedback varyings, is refused
    // and the program in place is kept; any other failure is logged and leaves no program.
    bool Build(std::string_view vertex, std::string_view geometry, std::string_view fragment);
    bool Build(std::string_view vertex, std::string_view fragment);
    void Release();

    GLuint ProgramId() const { return program; }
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
    bool CompileAndLink(std::string_view vertex, std::string_view geometry,
                        std::string_view fragment);
    bool Link();
    void DeleteShaders();
    void ReportIfHeld() const;

    GLuint vertexShader = 0;
    GLuint geometryShader = 0;
    GLuint fragmentShader = 0;
    GLuint program = 0;
    std::vector<std::string> feedbackVaryings;
    // Transparent comparison: names are looked up every frame without building a string.
    std::map<std::string, GLint, std::less<>> uniformLocations;
    SharedProgramEntry* shareEntry = nullptr;
};

} // namespace ffglex
