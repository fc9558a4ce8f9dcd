// A program started with an argument vector (never through a shell, so file names reach it
// exactly as given), with pipes to its standard input or from its standard output. Its
// standard error goes to an anonymous file, read back for error messages.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ffglrender {

class ChildProcess {
public:
    // A standard stream the tool does not use is connected to /dev/null.
    enum class Stream { Null, Piped };

    // arguments[0] is looked up on the PATH. Throws ToolError (render failed) when the
    // program cannot be started.
    static ChildProcess Start(const std::vector<std::string>& arguments, Stream input,
                              Stream output);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child that is still running is terminated and waited for.
    ~ChildProcess();

    // Writes everything to the child's input pipe; false when the child has stopped reading.
    bool Write(const uint8_t* bytes, size_t count);
    // Reads from the child's output pipe until the buffer is full or the output ends; answers
    // the number of bytes read.
    size_t Read(uint8_t* bytes, size_t count);
    // Closes the input pipe, so the child sees the end of its input.
    void CloseInput();

    // Waits for the child to end. True when it exited with status 0.
    bool Finish();
    // What the child wrote to its standard error, its lines joined into one, or how it ended
    // when it wrote nothing. Meant for after Finish.
    std::string Complaint() const;

    // Whether a program of that name is on the PATH (or, for a name with '/', executable).
    static bool IsAvailable(const std::string& program);

private:
    ChildProcess() = default;
    void CloseOutput();
    void Terminate() noexcept;

    pid_t pid = -1;
    int inputPipe = -1;
    int outputPipe = -1;
    int errorFile = -1;
    int status = 0;
    std::string program;
};

} // namespace ffglrender
