#include "GrowthTrend.h"

#include "ProcessMemory.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

namespace ffglcheck {
namespace {

double TheilSenSlope(std::vector<double>::const_iterator begin,
                     std::vector<double>::const_iterator end) {
    std::vector<double> slopes;
    for (auto from = begin; from != end; ++from)
        for (auto to = from + 1; to != end; ++to)
            slopes.push_back((*to - *from) / static_cast<double>(to - from));
    const size_t middle = slopes.size() / 2;
    std::nth_element(slopes.begin(), slopes.begin() + middle, slopes.end());
    const double upper = slopes[middle];
    if (slopes.size() % 2 == 1)
        return upper;
    const double lower = *std::max_element(slopes.begin(), slopes.begin() + middle);
    return (lower + upper) / 2.0;
}

std::string Kibibytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f KiB", bytes / 1024.0);
    return text;
}

std::string Objects(double count) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f", count);
    return text;
}

} // namespace

double SustainedGrowth(const std::vector<double>& samples) {
    const size_t half = samples.size() / 2;
    if (half < 2)
        return 0.0;
    // With an odd count the middle sample belongs to both halves.
    return std::min(TheilSenSlope(samples.begin(), samples.begin() + half),
                    TheilSenSlope(samples.end() - half, samples.end()));
}

void ResourceSeries::Sample() {
    glFinish();
    const MemorySample memory = SampleMemory();
    const GLObjectCensus census = GLObjectCensus::Take();
    if (glObjects.empty())
        firstCensus = census;
    lastCensus = census;
    glObjects.push_back(static_cast<double>(census.Total()));
    resident.push_back(static_cast<double>(memory.residentBytes));
    heapKnown = heapKnown && memory.heapBytes.has_value();
    heap.push_back(static_cast<double>(memory.heapBytes.value_or(0)));
}

void ResourceSeries::Judge(CheckReport& report, const GrowthAllowance& allowance,
                           const std::string& step) const {
    const std::string over = " over " + std::to_string(Steps()) + " samples";
    const double objects = SustainedGrowth(glObjects);
    if (objects > allowance.glObjects)
        report.Fail("GL objects grew by " + Objects(objects) + " " + step + over + " (" +
                    DescribeGrowth(firstCensus, lastCensus) + " from first to last; allowed " +
                    Objects(allowance.glObjects) + ")");
    if (!heapKnown)
        return;
    const double heapGrowth = SustainedGrowth(heap);
    if (heapGrowth > allowance.heapBytes)
        report.Fail("the heap grew by " + Kibibytes(heapGrowth) + " " + step + over + " (allowed " +
                    Kibibytes(allowance.heapBytes) + ")");
    const double residentGrowth = SustainedGrowth(resident);
    if (residentGrowth > allowance.residentBytes)
        report.Fail("resident memory grew by " + Kibibytes(residentGrowth) + " " + step + over +
                    " (allowed " + Kibibytes(allowance.residentBytes) + ")");
}

std::string ResourceSeries::Describe(const std::string& step) const {
    std::string text = "GL objects " + Objects(SustainedGrowth(glObjects)) + " " + step + " (" +
                       DescribeGrowth(firstCensus, lastCensus) + " from first to last)";
    if (heapKnown)
        text += ", heap " + Kibibytes(SustainedGrowth(heap)) + " and RSS " +
                Kibibytes(SustainedGrowth(resident)) + " " + step;
    return text;
}

void ResourceSeries::Measure(CheckReport& report, const std::string& name) const {
    report.Measure(name + "GlObjectsPerStep", SustainedGrowth(glObjects));
    if (!heapKnown)
        return;
    report.Measure(name + "HeapBytesPerStep", SustainedGrowth(heap));
    report.Measure(name + "ResidentBytesPerStep", SustainedGrowth(resident));
}

} // namespace ffglcheck
