// Loaded with LD_PRELOAD in front of the GL libraries, this library sees every call a plugin
// makes to a chosen set of GL functions and every C++ heap allocation, and counts them while the
// host has counting switched on (only around the plugin's own calls). GL functions that
// libraries link directly are replaced by name; those that GLEW loads through
// glXGetProcAddressARB are handed out as counting wrappers. The host reads the counts through the
// C functions at the end (GLCallCounter.h). On the host's request it also fills texture storage
// made without data as a GPU leaves it, where a software driver zeroes it.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Every counted GL function: return type, name, parameters, argument names.
// clang-format off
#define KORVO_COUNTED_GL_FUNCTIONS(X)                                                          \
    X(void, glGenTextures, (GLsizei n, GLuint * names), (n, names))                            \
    X(void, glGenFramebuffers, (GLsizei n, GLuint * names), (n, names))                        \
    X(void, glGenRenderbuffers, (GLsizei n, GLuint * names), (n, names))                       \
    X(void, glGenBuffers, (GLsizei n, GLuint * names), (n, names))                             \
    X(void, glGenVertexArrays, (GLsizei n, GLuint * names), (n, names))                        \
    X(void, glGenQueries, (GLsizei n, GLuint * names), (n, names))                             \
    X(void, glQueryCounter, (GLuint id, GLenum target), (id, target))                          \
    X(void, glBeginQuery, (GLenum target, GLuint id), (target, id))                            \
    X(void, glEndQuery, (GLenum target), (target))                                             \
    X(void, glGenSamplers, (GLsizei n, GLuint * names), (n, names))                            \
    X(GLuint, glCreateShader, (GLenum type), (type))                                           \
    X(GLuint, glCreateProgram, (), ())                                                         \
    X(GLsync, glFenceSync, (GLenum condition, GLbitfield flags), (condition, flags))           \
    X(void, glDeleteTextures, (GLsizei n, const GLuint* names), (n, names))                    \
    X(void, glDeleteFramebuffers, (GLsizei n, const GLuint* names), (n, names))                \
    X(void, glDeleteRenderbuffers, (GLsizei n, const GLuint* names), (n, names))               \
    X(void, glDeleteBuffers, (GLsizei n, const GLuint* names), (n, names))                     \
    X(void, glDeleteVertexArrays, (GLsizei n, const GLuint* names), (n, names))                \
    X(void, glDeleteQueries, (GLsizei n, const GLuint* names), (n, names))                     \
    X(void, glDeleteShader, (GLuint name), (name))                                             \
    X(void, glDeleteProgram, (GLuint name), (name))                                            \
    X(void, glRenderbufferStorage,                                                             \
      (GLenum target, GLenum format, GLsizei width, GLsizei height),                           \
      (target, format, width, height))                                                         \
    X(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),    \
      (target, size, data, usage))                                                             \
    X(void, glGetIntegerv, (GLenum name, GLint * data), (name, data))                          \
    X(void, glGetFloatv, (GLenum name, GLfloat * data), (name, data))                          \
    X(void, glGetBooleanv, (GLenum name, GLboolean * data), (name, data))                      \
    X(void, glGetDoublev, (GLenum name, GLdouble * data), (name, data))                        \
    X(void, glGetIntegeri_v, (GLenum name, GLuint index, GLint * data), (name, index, data))   \
    X(void, glGetInteger64v, (GLenum name, GLint64 * data), (name, data))                      \
    X(GLenum, glGetError, (), ())                                                              \
    X(const GLubyte*, glGetString, (GLenum name), (name))                                      \
    X(GLboolean, glIsEnabled, (GLenum capability), (capability))                               \
    X(GLboolean, glIsTexture, (GLuint name), (name))                                           \
    X(GLboolean, glIsProgram, (GLuint name), (name))                                           \
    X(GLboolean, glIsFramebuffer, (GLuint name), (name))                                       \
    X(GLint, glGetUniformLocation, (GLuint program, const GLchar* name), (program, name))      \
    X(void, glGetProgramiv, (GLuint program, GLenum name, GLint * data), (program, name, data)) \
    X(void, glGetShaderiv, (GLuint shader, GLenum name, GLint * data), (shader, name, data))   \
    X(GLenum, glCheckFramebufferStatus, (GLenum target), (target))                             \
    X(void, glFinish, (), ())                                                                  \
    X(void, glFlush, (), ())                                                                   \
    X(void, glReadPixels,                                                                      \
      (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,            \
       void* pixels),                                                                          \
      (x, y, width, height, format, type, pixels))                                             \
    X(void, glGetTexImage,                                                                     \
      (GLenum target, GLint level, GLenum format, GLenum type, void* pixels),                  \
      (target, level, format, type, pixels))                                                   \
    X(void, glGetQueryObjectiv, (GLuint id, GLenum name, GLint * data), (id, name, data))      \
    X(void, glGetQueryObjectuiv, (GLuint id, GLenum name, GLuint * data), (id, name, data))    \
    X(void, glGetQueryObjecti64v, (GLuint id, GLenum name, GLint64 * data), (id, name, data))  \
    X(void, glGetQueryObjectui64v, (GLuint id, GLenum name, GLuint64 * data),                  \
      (id, name, data))                                                                        \
    X(GLenum, glClientWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout),             \
      (sync, flags, timeout))                                                                  \
    X(void*, glMapBufferRange,                                                                 \
      (GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access),                  \
      (target, offset, length, access))                                                        \
    X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
// Counted too, but wrapped by hand below.
#define KORVO_STORAGE_GL_FUNCTIONS(X)                                                          \
    X(void, glTexImage2D,                                                                      \
      (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,        \
       GLint border, GLenum format, GLenum type, const void* pixels),                          \
      (target, level, internalFormat, width, height, border, format, type, pixels))
// The single list behind the enum, the name table and the glXGetProcAddressARB lookup. A function
// added to either sub-list reaches all three by itself. One added to KORVO_STORAGE_GL_FUNCTIONS
// also needs a wrapper written by hand, because KORVO_WRAPPER is expanded only over the counted
// list.
#define KORVO_ALL_GL_FUNCTIONS(X) KORVO_COUNTED_GL_FUNCTIONS(X) KORVO_STORAGE_GL_FUNCTIONS(X)
// clang-format on

enum Counted : int {
// The prefix keeps the enumerators apart from the GL functions of the same name, which are
// declared by the headers and defined further down.
#define KORVO_ENUM(ret, name, params, args) Counted_##name,
    // Each function takes the next number from 0 in list order, so the enumerator after the list,
    // CountedGLFunctions, equals the number of GL functions.
    KORVO_ALL_GL_FUNCTIONS(KORVO_ENUM)
#undef KORVO_ENUM
        CountedGLFunctions,
    // Shares the value of CountedGLFunctions, which is the first slot after the GL functions. With
    // three functions in the lists they would take slots 0 to 2, heap allocations slot 3, and
    // CountedEverything would be 4, the size of both arrays.
    CountedHeapAllocations = CountedGLFunctions,
    CountedEverything
};

// Filled from the same list in the same order as the enum, so a Counted value indexes its own
// name. The text for heap allocations has to stay last to match CountedHeapAllocations.
constexpr std::array<const char*, CountedEverything> CountedNames = {
#define KORVO_NAME(ret, name, params, args) #name,
    KORVO_ALL_GL_FUNCTIONS(KORVO_NAME)
#undef KORVO_NAME
        "operator new"};

// Atomic because GL calls and allocations may come from any thread while the host flips the
// switch. Off at start, so allocations made while the process loads are not counted.
std::atomic<bool> counting{false};
// One slot per Counted value. Static storage with constant initialisation matters here: operator
// new below can run before other static objects of the process are constructed.
std::array<std::atomic<unsigned long>, CountedEverything> counts{};

// Shared by the GL wrappers and operator new. It must not allocate with new, or operator new would
// call itself through here. It counts calls, not objects: glGenTextures with n = 8 adds 1.
void Count(int which) {
    // Relaxed order is enough because the counters guard no other data; the atomic add alone keeps
    // concurrent calls from losing a count.
    if (counting.load(std::memory_order_relaxed))
        counts[which].fetch_add(1, std::memory_order_relaxed);
}

using ProcAddressFunction = void (*(*)(const GLubyte*))();

// Finds the loader that this library hides behind its own glXGetProcAddressARB. Null when no later
// library defines one.
ProcAddressFunction RealGetProcAddress() {
    // RTLD_NEXT skips this library. A plain lookup could find the replacement below, which calls
    // this function and would then call itself without end. The static keeps the answer, so the
    // search runs once.
    static const auto real =
        reinterpret_cast<ProcAddressFunction>(dlsym(RTLD_NEXT, "glXGetProcAddressARB"));
    return real;
}

// The real function: the next definition of the name after this library, or for functions only
// reachable through the loader, what the loader answers.
template <typename Function> Function Real(const char* name) {
    // The linked definition is preferred. The loader is asked only when no later library exports
    // the name, as can happen with newer GL functions.
    if (void* next = dlsym(RTLD_NEXT, name))
        return reinterpret_cast<Function>(next);
    // This is the real loader, not the replacement below, so the answer is the driver's function
    // and not a counting wrapper that would call itself.
    if (ProcAddressFunction loader = RealGetProcAddress())
        return reinterpret_cast<Function>(loader(reinterpret_cast<const GLubyte*>(name)));
    return nullptr;
}

// Independent of counting: storage is filled whenever this is on, whether or not calls are being
// counted at the time.
std::atomic<bool> usedStorage{false};

using Storage = std::unique_ptr<unsigned char, decltype(&std::free)>;

// What a GPU's new texture memory holds when another surface used it last: a bright grey in each
// channel of the formats targets are made in (one, two or four channels), where a software driver
// hands out zeros. Null for other formats and for an unpack state that is not the default, which
// pass through untouched.
// From malloc, so that the counter's own memory is not counted as the plugin's.
Storage UsedStorage(GLsizei width, GLsizei height, GLenum format, GLenum type) {
    using GetIntegerFunction = void (*)(GLenum, GLint*);
    // The real query, so that the plugin is not counted asking for what the counter needs.
    static const auto getInteger = Real<GetIntegerFunction>("glGetIntegerv");
    // The starting values are deliberately not the GL defaults. If a query writes nothing, the
    // check below sees a non-default state and returns null, before an alignment of 0 could reach
    // the division further down.
    GLint unpackBuffer = 1;
    GLint alignment = 0;
    GLint rowLength = 1;
    GLint skipPixels = 1;
    GLint skipRows = 1;
    // With a buffer bound here, GL reads the pixels argument as an offset into that buffer, so a
    // client memory address must not be passed.
    getInteger(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
    // Alignment may differ from its default without giving up, because the stride below is
    // computed from it.
    getInteger(GL_UNPACK_ALIGNMENT, &alignment);
    // A row length other than 0 makes GL step through memory by that many pixels instead of by
    // width, which the block built here does not provide for.
    getInteger(GL_UNPACK_ROW_LENGTH, &rowLength);
    // Skipped pixels and rows move the point where GL starts reading, so it would read past the
    // end of a block sized for the picture alone.
    getInteger(GL_UNPACK_SKIP_PIXELS, &skipPixels);
    getInteger(GL_UNPACK_SKIP_ROWS, &skipRows);
    // Sizes of zero or less also return here, which keeps the casts to size_t below from turning a
    // negative number into a huge one. The caller then passes the original arguments on, and GL
    // judges them itself.
    if (unpackBuffer != 0 || rowLength != 0 || skipPixels != 0 || skipRows != 0 || width <= 0 ||
        height <= 0)
        return Storage(nullptr, &std::free);
    // Zero marks a format that is not filled, for example GL_RGB or a depth format.
    const size_t channels = format == GL_RGBA || format == GL_RGBA_INTEGER ? 4
                            : format == GL_RG                              ? 2
                            : format == GL_RED                             ? 1
                                                                           : 0;
    if (channels == 0)
        return Storage(nullptr, &std::free);
    // Bytes of one channel, repeated over the whole picture. Four bytes hold the largest channel
    // type handled here.
    unsigned char channel[4];
    size_t channelBytes = 0;
    if (type == GL_UNSIGNED_BYTE) {
        // 192 of 255 is about 0.75, the same grey as the float case below.
        channel[0] = 0xC0;
        channelBytes = 1;
    } else if (type == GL_FLOAT) {
        // Copied as raw bytes, because the filling loop works on bytes whatever the channel type
        // is.
        const float grey = 0.75f;
        std::memcpy(channel, &grey, sizeof grey);
        channelBytes = sizeof grey;
    } else if (type == GL_UNSIGNED_INT) {
        // Every byte set to 0xC0 gives 0xC0C0C0C0, about three quarters of the 32-bit range, and
        // reads the same in either byte order.
        std::memset(channel, 0xC0, sizeof channel);
        channelBytes = sizeof channel;
    } else {
        // Other types, such as half floats or packed formats, are left to the driver.
        return Storage(nullptr, &std::free);
    }
    // Widened before multiplying, since an int can overflow: 16384 x 16384 pixels with four float
    // channels need 262144 bytes a row and 4294967296 bytes in all.
    const size_t rowBytes = static_cast<size_t>(width) * channels * channelBytes;
    // GL expects each row to start at a multiple of the unpack alignment, so the row is rounded
    // up. With width 3, GL_RED, bytes and alignment 4, rowBytes is 3 and the stride is (3 + 3) / 4
    // * 4 = 4. A tightly packed block would be too short for what GL reads.
    const size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
    Storage storage(static_cast<unsigned char*>(std::malloc(stride * height)), &std::free);
    // Out of memory answers null like an unhandled format, so the texture is still made, only
    // without the fill.
    if (storage == nullptr)
        return storage;
    // Writes channel by channel and starts each row at its own stride. Padding bytes at the end of
    // a row stay unset, as they hold no pixels.
    for (size_t row = 0; row < static_cast<size_t>(height); ++row)
        for (size_t offset = 0; offset < rowBytes; offset += channelBytes)
            std::memcpy(storage.get() + row * stride + offset, channel, channelBytes);
    // Ownership passes to the caller, which must keep the block alive until the GL call has
    // returned.
    return storage;
}

} // namespace

extern "C" {

// Makes one exported replacement per listed function. It carries the GL name under C linkage, so
// the dynamic linker binds callers to it first. The real function is looked up on the first call
// and kept, then the call is counted and forwarded with its arguments unchanged. Returning the
// call's result also works for void functions, so one macro serves both kinds.
#define KORVO_WRAPPER(ret, name, params, args)                                                     \
    __attribute__((visibility("default"))) ret name params {                                       \
        using Function = ret(*) params;                                                            \
        static const Function real = Real<Function>(#name);                                        \
        Count(Counted_##name);                                                                     \
        return real args;                                                                          \
    }
// glTexImage2D is left out of this expansion because it is defined by hand below; adding it to the
// counted list would define it twice.
KORVO_COUNTED_GL_FUNCTIONS(KORVO_WRAPPER)
#undef KORVO_WRAPPER

__attribute__((visibility("default"))) void
glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
             GLint border, GLenum format, GLenum type, const void* pixels) {
    using Function =
        void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    // Resolved on first use like the generated wrappers, and past this library, so the calls below
    // cannot come back here.
    static const Function real = Real<Function>("glTexImage2D");
    // Counted once, before the paths split, so a filled texture counts the same as one passed
    // through.
    Count(Counted_glTexImage2D);
    // Only calls without data are candidates. A null pointer can also mean offset 0 in a bound
    // unpack buffer; UsedStorage detects that binding and answers null, so such an upload keeps
    // its meaning.
    if (pixels == nullptr && usedStorage.load()) {
        // A null result falls through to the plain call below, so every call reaches the driver
        // exactly once.
        if (const Storage used = UsedStorage(width, height, format, type)) {
            // GL reads client memory before glTexImage2D returns, so the block can be freed when
            // this scope ends.
            real(target, level, internalFormat, width, height, border, format, type, used.get());
            return;
        }
    }
    real(target, level, internalFormat, width, height, border, format, type, pixels);
}

// GLEW stores the pointers it gets here, so a wrapper handed out once keeps seeing those calls for
// as long as the pointer is used. Whether they are counted is decided at each call by the switch,
// not at lookup time.
__attribute__((visibility("default"))) void (*glXGetProcAddressARB(const GLubyte* name))() {
// Answers the address of this library's own function of that name. Because the full list is used,
// glTexImage2D gets its hand-written wrapper too.
#define KORVO_LOOKUP(ret, function, params, args)                                                  \
    if (std::strcmp(reinterpret_cast<const char*>(name), #function) == 0)                          \
        return reinterpret_cast<void (*)()>(&function);
    // Expands to one comparison after another, which is cheap enough because programs normally
    // look up each name once and keep the pointer.
    KORVO_ALL_GL_FUNCTIONS(KORVO_LOOKUP)
#undef KORVO_LOOKUP
    ProcAddressFunction real = RealGetProcAddress();
    // Names that are not counted go straight to the driver's function and leave no trace in the
    // counts.
    return real != nullptr ? real(name) : nullptr;
}

// The same lookup under the second GLX name. Without it, a program using this name would get
// uncounted driver functions.
__attribute__((visibility("default"))) void (*glXGetProcAddress(const GLubyte* name))() {
    return glXGetProcAddressARB(name);
}

// Switching does not clear the counts, so several on and off periods add up until korvoGLCallReset
// is called.
__attribute__((visibility("default"))) void korvoGLCallCounting(int on) {
    counting.store(on != 0);
}

// Affects only textures made from now on; storage that already exists keeps its contents.
__attribute__((visibility("default"))) void korvoGLUsedStorage(int on) {
    usedStorage.store(on != 0);
}

// Clears the counts only and leaves both switches as they are. Slots are cleared one by one, so
// calls counted on other threads meanwhile may survive in some of them.
__attribute__((visibility("default"))) void korvoGLCallReset() {
    for (std::atomic<unsigned long>& count : counts)
        count.store(0);
}

// Name and count of entry index; false past the last one.
__attribute__((visibility("default"))) int korvoGLCallEntry(int index, const char** name,
                                                            unsigned long* count) {
    // The host can start at index 0 and go up until the answer is 0, without knowing how many
    // entries there are. Both outputs stay untouched in that case. The name is a string literal,
    // so the host need not free or copy it.
    if (index < 0 || index >= CountedEverything)
        return 0;
    *name = CountedNames[index];
    *count = counts[index].load();
    return 1;
}

} // extern "C"

// C++ heap allocations, counted like the GL calls. Memory comes from malloc, as the standard
// library's own operator new takes it, so both kinds of delete can free it.
#define KORVO_EXPORTED __attribute__((visibility("default")))

// Replaces the allocation function of the whole process, not just the plugin's, which is why the
// counting switch has to be confined to the plugin's calls.
KORVO_EXPORTED void* operator new(std::size_t size) {
    Count(CountedHeapAllocations);
    // operator new must give a valid address even for size 0, while malloc(0) may return null,
    // which would be mistaken here for running out of memory. One byte avoids that.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    // Callers of this form do not test for null, so failure has to be an exception.
    throw std::bad_alloc();
}

// Forwards to the single-object form, so an array counts as one allocation whatever its length.
// Counting here as well would count it twice.
KORVO_EXPORTED void* operator new[](std::size_t size) {
    return operator new(size);
}

// Counts separately, since it calls malloc directly and does not pass through the throwing form.
// Failure is a null answer, as noexcept requires.
KORVO_EXPORTED void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count(CountedHeapAllocations);
    return std::malloc(size == 0 ? 1 : size);
}

// Counted once, inside the form it forwards to.
KORVO_EXPORTED void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}

// Null is allowed, because free ignores it. Frees are not counted.
KORVO_EXPORTED void operator delete(void* memory) noexcept {
    std::free(memory);
}

// Array memory comes from the same malloc call without any extra header, so it is freed in the
// same way.
KORVO_EXPORTED void operator delete[](void* memory) noexcept {
    std::free(memory);
}

// The compiler may choose this sized form on its own. The size is not needed, since free finds the
// block's size itself.
KORVO_EXPORTED void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

// Replaced along with the others, so that memory from the operators above is returned to malloc
// whichever form of delete the compiler picks.
KORVO_EXPORTED void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
