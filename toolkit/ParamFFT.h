// An audio spectrum the host writes into the elements of a buffer parameter. The frame cycle
// copies those elements into the bins before every frame; the shader gets no uniform for it.
#pragma once

#include "Param.h"

#include <cstddef>

namespace ffglqs {

class ParamFFT : public Param {
public:
    static constexpr size_t DefaultBinCount = 2048;

    static std::shared_ptr<ParamFFT> Make(std::string name, size_t binCount = DefaultBinCount);

    ParamFFT(std::string name, size_t binCount);

    const std::vector<float>& Bins() const { return bins; }
    std::vector<float>& Bins() { return bins; }
    int32_t HostIndex() const { return hostIndex; }
    void SetHostIndex(int32_t index) { hostIndex = index; }

private:
    int32_t hostIndex = 0;
    std::vector<float> bins;
};

} // namespace ffglqs
