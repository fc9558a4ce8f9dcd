/*
 * Creates buffer parameters whose bins exist at full size and hold zeros until the first copy.
 */
#include "ParamFFT.h"

#include "FFGLTypes.h"

#include <utility>

namespace ffglqs {

std::shared_ptr<ParamFFT> ParamFFT::Make(std::string name, size_t binCount) {
    return std::make_shared<ParamFFT>(std::move(name), binCount);
}

ParamFFT::ParamFFT(std::string name, size_t binCount)
    : Param(std::move(name), FF_TYPE_BUFFER, 0.0f), bins(binCount, 0.0f) {}

} // namespace ffglqs
