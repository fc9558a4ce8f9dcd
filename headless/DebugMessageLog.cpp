/*
 * Turns recorded GL debug messages into error reports. IsError decides which messages count,
 * Describe writes one as text through the three name functions, and the log applies them to its
 * messages in the order they were recorded. Errors returns copies and leaves the log as it is,
 * while TakeErrors empties it.
 */
#include "DebugMessageLog.h"

#include <algorithm>
#include <iterator>

namespace headless {
namespace {

// Returns string literals, so the pointer stays valid. Values without a case,
// GL_DEBUG_SOURCE_OTHER among them, share the default wording.
const char* SourceName(GLenum source) {
    switch (source) {
    case GL_DEBUG_SOURCE_API:
        return "API";
    case GL_DEBUG_SOURCE_WINDOW_SYSTEM:
        return "window system";
    case GL_DEBUG_SOURCE_SHADER_COMPILER:
        return "shader compiler";
    case GL_DEBUG_SOURCE_THIRD_PARTY:
        return "third party";
    case GL_DEBUG_SOURCE_APPLICATION:
        return "application";
    default:
        return "other source";
    }
}

const char* TypeName(GLenum type) {
    switch (type) {
    case GL_DEBUG_TYPE_ERROR:
        return "error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR:
        return "deprecated behaviour";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR:
        return "undefined behaviour";
    case GL_DEBUG_TYPE_PORTABILITY:
        return "portability";
    case GL_DEBUG_TYPE_PERFORMANCE:
        return "performance";
    case GL_DEBUG_TYPE_MARKER:
        return "marker";
    case GL_DEBUG_TYPE_PUSH_GROUP:
        return "push group";
    case GL_DEBUG_TYPE_POP_GROUP:
        return "pop group";
    default:
        return "other type";
    }
}

const char* SeverityName(GLenum severity) {
    switch (severity) {
    case GL_DEBUG_SEVERITY_HIGH:
        return "high";
    case GL_DEBUG_SEVERITY_MEDIUM:
        return "medium";
    case GL_DEBUG_SEVERITY_LOW:
        return "low";
    case GL_DEBUG_SEVERITY_NOTIFICATION:
        return "notification";
    default:
        return "unknown severity";
    }
}

} // namespace

bool DebugMessage::IsError() const {
    // Mesa ranks every shader-compiler warning as high severity, false alarms included (a global
    // read in a function placed before the main that writes it). Failed compiles still arrive as
    // errors.
    if (source == GL_DEBUG_SOURCE_SHADER_COMPILER)
        return type == GL_DEBUG_TYPE_ERROR;
    // For the other sources high severity alone is enough: a high-severity performance message
    // counts, while undefined behaviour reported at medium severity does not.
    return type == GL_DEBUG_TYPE_ERROR || severity == GL_DEBUG_SEVERITY_HIGH;
}

std::string Describe(const DebugMessage& message) {
    // The leading std::string makes each + a string concatenation, since two char pointers cannot
    // be added. The result reads like "API error, high, id 1280: " and then the text.
    return std::string(SourceName(message.source)) + " " + TypeName(message.type) + ", " +
           SeverityName(message.severity) + ", id " + std::to_string(message.id) + ": " +
           message.text;
}

std::vector<DebugMessage> DebugMessageLog::Errors() const {
    std::vector<DebugMessage> errors;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(errors),
                 [](const DebugMessage& message) { return message.IsError(); });
    return errors;
}

std::vector<std::string> DebugMessageLog::TakeErrors() {
    std::vector<std::string> descriptions;
    for (const DebugMessage& message : messages)
        if (message.IsError())
            descriptions.push_back(Describe(message));
    // Drops the messages that are not errors too, so the next call reports only what is recorded
    // after this one.
    messages.clear();
    return descriptions;
}

} // namespace headless
