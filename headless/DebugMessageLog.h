// Every message the GL driver sends through debug output, kept so that a test can fail on errors.
#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

namespace headless {

struct DebugMessage {
    GLenum source = 0;
    GLenum type = 0;
    GLuint id = 0;
    GLenum severity = 0;
    std::string text;

    // An error report, or anything else the driver ranks as high severity; shader-compiler
    // warnings do not count.
    bool IsError() const;
};

// One line: source, type, severity, id and the driver's text.
std::string Describe(const DebugMessage& message);

class DebugMessageLog {
public:
    void Record(DebugMessage message) { messages.push_back(std::move(message)); }
    void Clear() { messages.clear(); }

    const std::vector<DebugMessage>& Messages() const { return messages; }
    std::vector<DebugMessage> Errors() const;
    // The errors, one line each as Describe writes them, and then an empty log: how every tool
    // reports the errors of a stretch of work without piling up messages over a long run.
    std::vector<std::string> TakeErrors();

private:
    std::vector<DebugMessage> messages;
};

} // namespace headless
