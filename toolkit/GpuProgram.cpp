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

// Creates and compiles one stage; false, with the compiler's log written, when it fails.
template <GLenum Stage>
bool CompileStage(std::string_view source, std::string_view errorPrefix, GLShader<Stage>& shader) {
    if (!shader.Create())
        return false;
    const GLchar* text = source.data();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader.Get(), 1, &text, &length);
    glCompileShader(shader.Get());
    GLint status = GL_FALSE;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    GLint logLength = 0;
    glGetShaderiv(shader.Get(), GL_INFO_LOG_LENGTH, &logLength);
    std::string log(static_cast<size_t>(std::max(logLength, 0)) + 1, '\0');
    glGetShaderInfoLog(shader.Get(), logLength, nullptr, log.data());
    log.resize(log.find('\0'));
    LogShaderError(errorPrefix, log);
    return false;
}

} // namespace

void GpuProgram::ReportDroppedShare::operator()(SharedProgramEntry* entry) const {
    ReportDroppedHandles("GpuProgram", {{"program", entry->program.Get()}});
}

GLuint GpuProgram::ProgramId() const {
    return share ? share->program.Get() : 0;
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
        share.reset(shared);
        return true;
    }

    GLProgram linked;
    if (!Link(vertex, geometry, fragment, linked)) {
        linked.Release();
        return false;
    }
    share.reset(registry.Register(context, std::move(key), std::move(linked)));
    return true;
}

bool GpuProgram::Link(std::string_view vertex, std::string_view geometry, std::string_view fragment,
                      GLProgram& program) const {
    // Only the program object is kept; the shaders are deleted once it is linked, or has failed.
    GLShader<GL_VERTEX_SHADER> vertexShader;
    GLShader<GL_GEOMETRY_SHADER> geometryShader;
    GLShader<GL_FRAGMENT_SHADER> fragmentShader;
    const bool compiled =
        CompileStage(vertex, VertexShaderErrorPrefix, vertexShader) &&
        (geometry.empty() || CompileStage(geometry, GeometryShaderErrorPrefix, geometryShader)) &&
        (fragment.empty() || CompileStage(fragment, FragmentShaderErrorPrefix, fragmentShader));
    bool linked = false;
    if (compiled && program.Create()) {
        for (GLuint shader : {vertexShader.Get(), geometryShader.Get(), fragmentShader.Get()}) {
            if (shader != 0)
                glAttachShader(program.Get(), shader);
        }
        if (!feedbackVaryings.empty()) {
            std::vector<const GLchar*> names;
            names.reserve(feedbackVaryings.size());
            for (const std::string& varying : feedbackVaryings)
                names.push_back(varying.c_str());
            glTransformFeedbackVaryings(program.Get(), static_cast<GLsizei>(names.size()),
                                        names.data(), GL_INTERLEAVED_ATTRIBS);
        }
        glLinkProgram(program.Get());
        GLint status = GL_FALSE;
        glGetProgramiv(program.Get(), GL_LINK_STATUS, &status);
        linked = status == GL_TRUE;
        if (!linked) {
            // The size GL is given counts the terminator it writes: 1023 characters at most.
            GLchar log[1024] = {};
            glGetProgramInfoLog(program.Get(), sizeof log, nullptr, log);
            LogShaderError(FragmentShaderErrorPrefix, log);
        }
        for (GLuint shader : {vertexShader.Get(), geometryShader.Get(), fragmentShader.Get()}) {
            if (shader != 0)
                glDetachShader(program.Get(), shader);
        }
    }
    vertexShader.Release();
    geometryShader.Release();
    fragmentShader.Release();
    return linked;
}

void GpuProgram::Release() {
    if (share)
        ProgramShareRegistry::Instance().Release(share.release());
    uniformLocations.clear();
}

void GpuProgram::AddFeedbackVarying(std::string name) {
    feedbackVaryings.push_back(std::move(name));
}

GLint GpuProgram::UniformLocation(std::string_view name) {
    // Without a program there is nothing to ask, and asking would raise a GL error in the
    // host's context.
    const GLuint program = ProgramId();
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
