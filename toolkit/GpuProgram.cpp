#include "GpuProgram.h"

#include "DroppedHandles.h"
#include "GLContextIdentity.h"
#include "ProgramShareRegistry.h"
#include "ShaderErrorLog.h"

#include <algorithm>
#include <utility>

namespace ffglex {

namespace {

// Everything that makes two programs identical; the separators cannot occur in GLSL text.
std::string BuildKey(std::string_view vertex, std::string_view geometry, std::string_view fragment,
                     const std::vector<std::string>& feedbackVaryings) {
    std::string key;
    key.append(vertex).push_back('\x01');
    key.append(geometry).push_back('\x01');
    key.append(fragment).push_back('\x01');
    for (const std::string& varying : feedbackVaryings)
        key.append(varying).push_back('\x02');
    return key;
}

// Creates and compiles one stage into shader (left set on failure, for Release to delete).
bool CompileStage(GLenum type, std::string_view source, std::string_view errorPrefix,
                  GLuint& shader) {
    shader = glCreateShader(type);
    if (shader == 0)
        return false;
    const GLchar* text = source.data();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    std::string log(static_cast<size_t>(std::max(logLength, 0)) + 1, '\0');
    glGetShaderInfoLog(shader, logLength, nullptr, log.data());
    log.resize(log.find('\0'));
    LogShaderError(errorPrefix, log);
    return false;
}

} // namespace

GpuProgram::GpuProgram(GpuProgram&& other) noexcept
    : vertexShader(std::exchange(other.vertexShader, 0u)),
      geometryShader(std::exchange(other.geometryShader, 0u)),
      fragmentShader(std::exchange(other.fragmentShader, 0u)),
      program(std::exchange(other.program, 0u)),
      feedbackVaryings(std::move(other.feedbackVaryings)),
      uniformLocations(std::move(other.uniformLocations)),
      shareEntry(std::exchange(other.shareEntry, nullptr)) {
    other.feedbackVaryings.clear();
    other.uniformLocations.clear();
}

GpuProgram::~GpuProgram() {
    ReportIfHeld();
}

GpuProgram& GpuProgram::operator=(GpuProgram&& other) noexcept {
    if (this == &other)
        return *this;
    ReportIfHeld();
    vertexShader = std::exchange(other.vertexShader, 0u);
    geometryShader = std::exchange(other.geometryShader, 0u);
    fragmentShader = std::exchange(other.fragmentShader, 0u);
    program = std::exchange(other.program, 0u);
    feedbackVaryings = std::exchange(other.feedbackVaryings, {});
    uniformLocations = std::exchange(other.uniformLocations, {});
    shareEntry = std::exchange(other.shareEntry, nullptr);
    return *this;
}

void GpuProgram::ReportIfHeld() const {
    ReportDroppedHandles("GpuProgram", {{"program", program},
                                        {"vertex shader", vertexShader},
                                        {"geometry shader", geometryShader},
                                        {"fragment shader", fragmentShader}});
}

bool GpuProgram::Build(std::string_view vertex, std::string_view fragment) {
    return Build(vertex, std::string_view(), fragment);
}

bool GpuProgram::Build(std::string_view vertex, std::string_view geometry,
                       std::string_view fragment) {
    if (vertex.empty() || (fragment.empty() && feedbackVaryings.empty()))
        return false;

    Release();
    const GLContextId context = CurrentGLContext();
    std::string key = BuildKey(vertex, geometry, fragment, feedbackVaryings);

    ProgramShareRegistry& registry = ProgramShareRegistry::Instance();
    if (SharedProgramEntry* shared = registry.Acquire(context, key)) {
        shareEntry = shared;
        program = shared->program;
        uniformLocations.clear();
        return true;
    }

    if (!CompileAndLink(vertex, geometry, fragment)) {
        Release();
        return false;
    }
    // Only the program object is kept; the shaders are no longer needed once it is linked.
    for (GLuint* shader : {&vertexShader, &geometryShader, &fragmentShader}) {
        if (*shader == 0)
            continue;
        glDetachShader(program, *shader);
        glDeleteShader(*shader);
        *shader = 0;
    }
    shareEntry = registry.Register(context, std::move(key), program);
    return true;
}

bool GpuProgram::CompileAndLink(std::string_view vertex, std::string_view geometry,
                                std::string_view fragment) {
    if (!CompileStage(GL_VERTEX_SHADER, vertex, VertexShaderErrorPrefix, vertexShader))
        return false;
    if (!geometry.empty() &&
        !CompileStage(GL_GEOMETRY_SHADER, geometry, GeometryShaderErrorPrefix, geometryShader))
        return false;
    if (!fragment.empty() &&
        !CompileStage(GL_FRAGMENT_SHADER, fragment, FragmentShaderErrorPrefix, fragmentShader))
        return false;
    return Link();
}

bool GpuProgram::Link() {
    uniformLocations.clear();
    program = glCreateProgram();
    if (program == 0)
        return false;
    for (GLuint shader : {vertexShader, geometryShader, fragmentShader}) {
        if (shader != 0)
            glAttachShader(program, shader);
    }
    if (!feedbackVaryings.empty()) {
        std::vector<const GLchar*> names;
        names.reserve(feedbackVaryings.size());
        for (const std::string& varying : feedbackVaryings)
            names.push_back(varying.c_str());
        glTransformFeedbackVaryings(program, static_cast<GLsizei>(names.size()), names.data(),
                                    GL_INTERLEAVED_ATTRIBS);
    }
    glLinkProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    // The size GL is given counts the terminator it writes: 1023 characters at most.
    GLchar log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    LogShaderError(FragmentShaderErrorPrefix, log);
    return false;
}

void GpuProgram::Release() {
    if (shareEntry != nullptr) {
        ProgramShareRegistry::Instance().Release(std::exchange(shareEntry, nullptr));
        program = 0;
    }
    DeleteShaders();
    if (program != 0)
        glDeleteProgram(program);
    program = 0;
    uniformLocations.clear();
}

void GpuProgram::DeleteShaders() {
    for (GLuint* shader : {&vertexShader, &fragmentShader, &geometryShader}) {
        if (*shader != 0)
            glDeleteShader(*shader);
        *shader = 0;
    }
}

void GpuProgram::AddFeedbackVarying(std::string name) {
    feedbackVaryings.push_back(std::move(name));
}

GLint GpuProgram::UniformLocation(std::string_view name) {
    // Without a program there is nothing to ask, and asking would raise a GL error in the
    // host's context.
    if (program == 0)
        return -1;
    if (auto found = uniformLocations.find(name); found != uniformLocations.end())
        return found->second;
    std::string key(name);
    const GLint location = glGetUniformLocation(program, key.c_str());
    uniformLocations.emplace(std::move(key), location);
    return location;
}

// A location of -1 would change nothing; skipping the call saves a driver round trip per unused
// uniform and every frame.
void GpuProgram::SetUniform1f(std::string_view name, float x) {
    if (const GLint location = UniformLocation(name); location >= 0)
        glUniform1f(location, x);
}

void GpuProgram::SetUniform2f(std::string_view name, float x, float y) {
    if (const GLint location = UniformLocation(name); location >= 0)
        glUniform2f(location, x, y);
}

void GpuProgram::SetUniform3f(std::string_view name, float x, float y, float z) {
    if (const GLint location = UniformLocation(name); location >= 0)
        glUniform3f(location, x, y, z);
}

void GpuProgram::SetUniform4f(std::string_view name, float x, float y, float z, float w) {
    if (const GLint location = UniformLocation(name); location >= 0)
        glUniform4f(location, x, y, z, w);
}

void GpuProgram::SetUniform1i(std::string_view name, int i) {
    if (const GLint location = UniformLocation(name); location >= 0)
        glUniform1i(location, i);
}

} // namespace ffglex
