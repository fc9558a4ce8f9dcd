/*
 * Compiles and links GLSL sources into a program, or takes a share of one already listed for the
 * current GL context under the same sources. Build does this in one call; BeginBuild issues the GL
 * commands and keeps the link and its key, and PollBuild later completes them. Both routes meet in
 * IssueLink, which asks GL for no result, and FinishLink, which reads the result and registers a
 * linked program. After that the share supplies the program id, and uniform locations are cached
 * per name until Release drops them together with the share.
 */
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
std::string BuildKey(std::string_view vertex, std::string_view geometry,
                     std::string_view fragment) {
    // The separators keep the stage boundaries in the key: without them, vertex "ab" with fragment
    // "c" would equal vertex "a" with fragment "bc". An absent geometry stage shows as two
    // separators in a row.
    std::string key;
    key.append(vertex).push_back('\x01');
    key.append(geometry).push_back('\x01');
    key.append(fragment);
    return key;
}

// False when the stage has a source but GL gave it no shader object.
template <typename Name> bool IssueCompile(std::string_view source, Name& shader) {
    if (source.empty())
        return true;
    if (!shader.Create())
        return false;
    const GLchar* text = source.data();
    // The length is passed explicitly because a string_view need not end in a terminator.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader.Get(), 1, &text, &length);
    glCompileShader(shader.Get());
    return true;
}

// True when the stage compiled or is absent; else its log is written.
template <typename Name> bool StageCompiled(const Name& shader, std::string_view errorPrefix) {
    // Name 0 can only mean an absent stage here, since FinishLink checks stagesCreated first.
    if (shader.Get() == 0)
        return true;
    GLint status = GL_FALSE;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    GLint logLength = 0;
    glGetShaderiv(shader.Get(), GL_INFO_LOG_LENGTH, &logLength);
    // One zeroed byte more than GL is told about, so the search for the terminator below always
    // finds one. A reported length of 0 gives a one-byte buffer and an empty log.
    std::string log(static_cast<size_t>(std::max(logLength, 0)) + 1, '\0');
    glGetShaderInfoLog(shader.Get(), logLength, nullptr, log.data());
    log.resize(log.find('\0'));
    LogShaderError(errorPrefix, log);
    return false;
}

// Either extension will do: both define the completion query with the same enum value.
bool ParallelCompileAvailable() {
    return GLEW_KHR_parallel_shader_compile || GLEW_ARB_parallel_shader_compile;
}

} // namespace

// The objects of a link in flight; only the program is kept once it has finished.
struct PendingLink {
    GLShader<GL_VERTEX_SHADER> vertex;
    GLShader<GL_GEOMETRY_SHADER> geometry;
    GLShader<GL_FRAGMENT_SHADER> fragment;
    GLProgram program;
    // Tells a stage GL refused to create from a geometry stage that was never asked for; both
    // leave the name 0.
    bool stagesCreated = false;
};

void GpuProgram::ReleasePendingLink::operator()(PendingLink* link) const {
    // Names still held are reported by their owners.
    delete link;
}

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
    // Checked before Release, so that refused sources leave the current program in place.
    if (vertex.empty() || fragment.empty())
        return false;
    Release();
    std::string key = BuildKey(vertex, geometry, fragment);
    if (SharedProgramEntry* shared =
            ProgramShareRegistry::Instance().Acquire(CurrentGLContext(), key)) {
        share.reset(shared);
        return true;
    }
    pending = IssueLink(vertex, geometry, fragment);
    return FinishLink(std::move(key));
}

void GpuProgram::BeginBuild(std::string_view vertex, std::string_view fragment) {
    // Release comes first here, unlike in Build: empty sources leave neither a share nor a pending
    // link, and PollBuild then answers Failed.
    Release();
    if (vertex.empty() || fragment.empty())
        return;
    std::string key = BuildKey(vertex, std::string_view(), fragment);
    if (SharedProgramEntry* shared =
            ProgramShareRegistry::Instance().Acquire(CurrentGLContext(), key)) {
        // With a share in place and nothing pending, the first poll answers Ready.
        share.reset(shared);
        return;
    }
    pending = IssueLink(vertex, std::string_view(), fragment);
    pendingKey = std::move(key);
}

BuildProgress GpuProgram::PollBuild() {
    // With no link in flight the answer comes from the share, so polling again after the end
    // repeats the same result.
    if (!pending)
        return share ? BuildProgress::Ready : BuildProgress::Failed;
    // A link whose program was not created has nothing to query and goes straight to FinishLink,
    // which turns it into Failed.
    if (ParallelCompileAvailable() && pending->program.Get() != 0) {
        GLint finished = GL_TRUE;
        glGetProgramiv(pending->program.Get(), GL_COMPLETION_STATUS_KHR, &finished);
        if (finished == GL_FALSE)
            return BuildProgress::Pending;
    }
    return FinishLink(std::move(pendingKey)) ? BuildProgress::Ready : BuildProgress::Failed;
}

// Never returns null, even when GL refused an object: FinishLink dereferences the result and reads
// the failure from stagesCreated or a program name of 0. No status is queried here, as that could
// wait for the compiler.
std::unique_ptr<PendingLink, GpuProgram::ReleasePendingLink>
GpuProgram::IssueLink(std::string_view vertex, std::string_view geometry,
                      std::string_view fragment) const {
    std::unique_ptr<PendingLink, ReleasePendingLink> link(new PendingLink);
    link->stagesCreated = IssueCompile(vertex, link->vertex) &&
                          IssueCompile(geometry, link->geometry) &&
                          IssueCompile(fragment, link->fragment);
    if (!link->stagesCreated || !link->program.Create())
        return link;
    for (GLuint shader : {link->vertex.Get(), link->geometry.Get(), link->fragment.Get()}) {
        if (shader != 0)
            glAttachShader(link->program.Get(), shader);
    }
    glLinkProgram(link->program.Get());
    return link;
}

// Needs a pending link and always clears it. The stage checks stop at the first failure, so a
// broken vertex shader hides the logs of later stages.
bool GpuProgram::FinishLink(std::string key) {
    PendingLink& link = *pending;
    // Each stage's own log says more than the link's, so the stages are asked first.
    const bool compiled = link.stagesCreated &&
                          StageCompiled(link.vertex, VertexShaderErrorPrefix) &&
                          StageCompiled(link.geometry, GeometryShaderErrorPrefix) &&
                          StageCompiled(link.fragment, FragmentShaderErrorPrefix);
    bool linked = false;
    if (compiled && link.program.Get() != 0) {
        GLint status = GL_FALSE;
        glGetProgramiv(link.program.Get(), GL_LINK_STATUS, &status);
        linked = status == GL_TRUE;
        if (!linked) {
            // The size GL is given counts the terminator it writes: 1023 characters at most.
            GLchar log[1024] = {};
            glGetProgramInfoLog(link.program.Get(), sizeof log, nullptr, log);
            LogShaderError(FragmentShaderErrorPrefix, log);
        }
    }
    for (GLuint shader : {link.vertex.Get(), link.geometry.Get(), link.fragment.Get()}) {
        // GL keeps a deleted shader alive while it is attached to a program, so without detaching,
        // the shaders would last as long as the shared program.
        if (shader != 0 && link.program.Get() != 0)
            glDetachShader(link.program.Get(), shader);
    }
    link.vertex.Release();
    link.geometry.Release();
    link.fragment.Release();
    if (linked)
        share.reset(ProgramShareRegistry::Instance().Register(CurrentGLContext(), std::move(key),
                                                              std::move(link.program)));
    else
        link.program.Release();
    // Comes after every name has been released or moved out, because names still held at
    // destruction are reported as dropped. The reference link is invalid from here on.
    pending.reset();
    return linked;
}

void GpuProgram::Release() {
    if (pending) {
        pending->vertex.Release();
        pending->geometry.Release();
        pending->fragment.Release();
        pending->program.Release();
        pending.reset();
    }
    pendingKey.clear();
    // share.release() gives up the pointer without running the deleter, which would report a
    // dropped program instead of returning the share to the registry.
    if (share)
        ProgramShareRegistry::Instance().Release(share.release());
    // Locations belong to one linked program and may differ in the next.
    uniformLocations.clear();
}

GLint GpuProgram::UniformLocation(std::string_view name) {
    // Without a program there is nothing to ask, and asking would raise a GL error in the
    // host's context.
    const GLuint program = ProgramId();
    // This -1 is not cached, so a name asked for while a build is pending is looked up properly
    // once the program is ready.
    if (program == 0)
        return -1;
    if (auto found = uniformLocations.find(name); found != uniformLocations.end())
        return found->second;
    // Only a cache miss builds a string, which GL needs for its terminator and the map for its
    // key.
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

// Sampler uniforms are set this way too, with the texture unit as the value: Effect passes 0 for
// inputTexture.
void GpuProgram::SetUniform1i(std::string_view name, int i) {
    if (const GLint location = UniformLocation(name); location >= 0)
        glUniform1i(location, i);
}

void GpuProgram::SetTexelSize(std::string_view name, int width, int height) {
    // A 4 x 2 texture gives (0.25, 0.5). Both sizes must be above 0.
    SetUniform2f(name, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
}

} // namespace ffglex
