// Text-valued parameters: a free text, and a file path with the extensions the host may offer.
// The host sets them through the plugin's text setter; their float value is not used.
#pragma once

#include "Param.h"

#include <string_view>

namespace ffglqs {

class ParamText : public Param {
public:
    static std::shared_ptr<ParamText> Make(std::string name, std::string text = std::string());

    ParamText(std::string name, std::string text);

    const std::string& Text() const { return text; }
    void SetText(std::string_view newText) { text.assign(newText); }

protected:
    ParamText(std::string name, int32_t typeCode, std::string text);

private:
    std::string text;
};

class ParamFile : public ParamText {
public:
    static std::shared_ptr<ParamFile> Make(std::string name, std::vector<std::string> extensions,
                                           std::string defaultPath);

    ParamFile(std::string name, std::vector<std::string> extensions, std::string defaultPath);

    const std::vector<std::string>& Extensions() const { return extensions; }

private:
    std::vector<std::string> extensions;
};

} // namespace ffglqs
