/*
 * Builds text and file parameters. Both hand their text to one protected constructor that takes
 * the type code, so a file path is read and set like other text.
 */
#include "ParamText.h"

#include "FFGLTypes.h"

#include <utility>

namespace ffglqs {

std::shared_ptr<ParamText> ParamText::Make(std::string name, std::string text) {
    return std::make_shared<ParamText>(std::move(name), std::move(text));
}

ParamText::ParamText(std::string name, std::string text)
    : ParamText(std::move(name), FF_TYPE_TEXT, std::move(text)) {}

// The float value is fixed at 0 because the content lives in text. The type code must suit the
// class, since Plugin picks the host entry by it.
ParamText::ParamText(std::string name, int32_t typeCode, std::string text)
    : Param(std::move(name), typeCode, 0.0f), text(std::move(text)) {}

std::shared_ptr<ParamFile> ParamFile::Make(std::string name, std::vector<std::string> extensions,
                                           std::string defaultPath) {
    return std::make_shared<ParamFile>(std::move(name), std::move(extensions),
                                       std::move(defaultPath));
}

ParamFile::ParamFile(std::string name, std::vector<std::string> extensions, std::string defaultPath)
    : ParamText(std::move(name), FF_TYPE_FILE, std::move(defaultPath)),
      extensions(std::move(extensions)) {}

} // namespace ffglqs
