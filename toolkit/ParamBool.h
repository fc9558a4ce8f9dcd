// An on/off parameter; its value is 0 or 1 and the shader sees a bool.
#pragma once

#include "Param.h"

namespace ffglqs {

class ParamBool : public Param {
public:
    static std::shared_ptr<ParamBool> Make(std::string name, bool defaultValue = false);

    ParamBool(std::string name, bool defaultValue);
};

} // namespace ffglqs
