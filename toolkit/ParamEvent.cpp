/*
 * Creates event parameters at rest, with value 0. A trigger is built through the event
 * constructor, so both carry FF_TYPE_EVENT and differ only in class.
 */
#include "ParamEvent.h"

#include "FFGLTypes.h"

#include <utility>

namespace ffglqs {

std::shared_ptr<ParamEvent> ParamEvent::Make(std::string name) {
    return std::make_shared<ParamEvent>(std::move(name));
}

ParamEvent::ParamEvent(std::string name) : Param(std::move(name), FF_TYPE_EVENT, 0.0f) {}

std::shared_ptr<ParamTrigger> ParamTrigger::Make(std::string name) {
    return std::make_shared<ParamTrigger>(std::move(name));
}

ParamTrigger::ParamTrigger(std::string name) : ParamEvent(std::move(name)) {}

} // namespace ffglqs
