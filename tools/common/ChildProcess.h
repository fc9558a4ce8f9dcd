// A program started from an argument vector, never through a shell, so that file names reach it
// exactly as given. Its standard input is a pipe or /dev/null. Its standard output is a pipe,
// /dev/null or this process's own standard output, or one pipe that carries its standard error
// too; otherwise its standard error goes to an anonymous file, read back for messages.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace toolsupport {

// Variables set in the child's copy of this process's environment, replacing any of that name.
using EnvironmentChanges = std::vector<std::pair<std::string, std::string>>;

class ChildProcess {
public:
    enum class Input { Null, Pipe };
    // PipeWithErrors: standard output and standard error on one pipe, in the order written.
    // Inherit: the child writes to this process's standard output.
    enum class Output { Null, Pipe, PipeWithErrors, Inherit };

    // arguments[0] is looked up on the PATH unless it holds a '/'. Throws std::system_error,
    // saying which program, when it cannot be started.
    static ChildProcess Start(const std::vector<std::string>& arguments, Input input, Output output,
                              const EnvironmentChanges& environment = {});

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child that is still running is stopped.
    ~ChildProcess();

    // Writes everything to the child's input pipe; false when the child has stopped reading.
    bool Write(const uint8_t* bytes, size_t count);
    // Reads from the output pipe until the buffer is full or the output ends; answers the number
    // of bytes read.
    size_t Read(uint8_t* bytes, size_t count);
    // The next line of the output without its line end; empty at the end of the output.
    std::optional<std::string> ReadLine();
    // The rest of the output, up to its end.
    std::string ReadAll();

    // Closes the pipes and waits for the child to end. Answers its exit status, or -1 when a
    // signal ended it.
    int Finish();
    // Kills the child at once and waits for it.
    void Stop();
    // Kills the child without waiting for it, from another thread while this one reads from it:
    // that read then ends.
    void Interrupt();

    // Everything the child wrote to its standard error; empty when that went to the output pipe.
    // Meant for after Finish.
    std::string Errors() const;
    // The same in one line for a message: its lines joined and cut short, or how the child ended
    // when it wrote nothing.
    std::string Complaint() const;

    // Whether a program of that name is on the PATH (or, for a name with '/', executable).
    static bool IsAvailable(const std::string& program);

    // Sends the signal to every child still running; safe in a signal handler, so that an
    // interruption reaches the program this process is waiting for.
    static void SignalRunning(int signal);
    // Ends every child still running and waits for it, for an ending of this process that runs
    // no destructor: an encoder left running would go on writing the output being abandoned.
    static void KillRunning();

private:
    ChildProcess() = default;
    void ClosePipes();
    void Wait();

    pid_t pid = -1;
    int inputPipe = -1;
    int outputPipe = -1;
    int errorFile = -1;
    int status = 0;
    std::string program;
    // Output read past the end of the last line.
    std::string readAhead;
};

// A program run to its end with its standard input on /dev/null.
struct ChildRun {
    // -1 when the program could not be started or a signal ended it.
    int exitStatus = -1;
    std::string output;
    // Its standard error (unless it went to the output), or why it could not be started.
    std::string errors;
};

// output: ChildProcess::Output::Pipe or PipeWithErrors.
ChildRun RunChild(const std::vector<std::string>& arguments,
                  ChildProcess::Output output = ChildProcess::Output::Pipe,
                  const EnvironmentChanges& environment = {});

} // namespace toolsupport
