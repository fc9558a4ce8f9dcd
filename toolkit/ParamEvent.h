// Event parameters. An event keeps whatever the host last sent; a trigger is an event that the
// frame cycle clears after every frame, so one firing reaches the shader in exactly one frame.
#pragma once

#include "Param.h"

namespace ffglqs {

class ParamEvent : public Param {
public:
    static std::shared_ptr<ParamEvent> Make(std::string name);

    explicit ParamEvent(std::string name);
};

class ParamTrigger : public ParamEvent {
public:
    static std::shared_ptr<ParamTrigger> Make(std::string name);

    explicit ParamTrigger(std::string name);

    void Reset() { value = 0.0f; }
};

} // namespace ffglqs
