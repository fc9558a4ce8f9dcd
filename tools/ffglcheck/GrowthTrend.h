// How fast the process's memory and GL objects grow over samples taken at the same point of every
// cycle or change. A leak grows all along. What a driver or a plugin fills once (a cache of
// compiled variants, a pool, the first use of a feature) rises in a step and then stays, and a
// sample taken while the driver holds a passing buffer stands out alone. So a series is cut into
// thirds and each third is represented by its smallest sample, which a passing buffer does not
// reach; the growth per step is the smaller of the two rises from one third to the next, over the
// steps between their middles. A step falls between two of the thirds only, a leak shows in both.
#pragma once

#include "CheckResult.h"
#include "GLObjectCensus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ffglcheck {

// Growth per sample that both rises between the thirds of the series show; 0 for fewer than three
// samples.
double SustainedGrowth(const std::vector<double>& samples);

// What a check may let grow per step (a cycle, a change of settings) before it is a leak.
struct GrowthAllowance {
    double heapBytes = 0.0;
    double residentBytes = 0.0;
    double glObjects = 0.0;
};

// Heap, resident memory and GL objects, one sample per step.
class ResourceSeries {
public:
    // Waits for the GL work in flight, so that every sample sees the same point of a frame.
    void Sample();

    size_t Steps() const { return glObjects.size(); }
    const GLObjectCensus& First() const { return firstCensus; }
    const GLObjectCensus& Last() const { return lastCensus; }

    // A failure for each of heap, resident memory and GL objects whose sustained growth per step
    // goes beyond the allowance; `over` says what the steps were ("a cycle beside a kept
    // instance"). Without a heap figure (a sanitizer's allocator keeps freed memory in
    // quarantine) the memory says nothing and only the GL objects are judged.
    void Judge(CheckReport& report, const GrowthAllowance& allowance,
               const std::string& step) const;
    // "GL objects +0.0 a cycle (none from first to last), heap +0.1 KiB a cycle, RSS ...".
    std::string Describe(const std::string& step) const;
    // The sustained growth per step under `name` + "GlObjectsPerStep", "HeapBytesPerStep" and
    // "ResidentBytesPerStep", and the samples under `name` + "GlObjects", "HeapBytes" and
    // "ResidentBytes".
    void Measure(CheckReport& report, const std::string& name) const;

private:
    std::vector<double> heap;
    std::vector<double> resident;
    std::vector<double> glObjects;
    bool heapKnown = true;
    GLObjectCensus firstCensus;
    GLObjectCensus lastCensus;
};

} // namespace ffglcheck
