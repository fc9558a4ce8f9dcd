/*
 * Turns repeated measurements of the process's heap, resident memory and GL objects into a growth
 * per step, and reports a failure where that growth exceeds an allowance. Sample appends one entry
 * to each of three vectors, so equal indices belong to the same moment. Judge, Describe and
 * Measure change nothing in the series and reduce the vectors through SustainedGrowth. Sampling
 * needs a current GL context. A single sample without a heap figure removes heap and resident
 * memory from all later results of that series.
 */
#include "GrowthTrend.h"

#include "ProcessMemory.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

namespace ffglcheck {
namespace {

// The plus flag prints the sign of rises too: 1536 bytes become "+1.5 KiB".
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
    // The division rounds down and the middle part takes the remainder: 10 samples split into 3, 4
    // and 3.
    const size_t third = samples.size() / 3;
    if (third == 0)
        return 0.0;
    const auto smallest = [&samples](size_t from, size_t to) {
        return *std::min_element(samples.begin() + from, samples.begin() + to);
    };
    const double first = smallest(0, third);
    const double middle = smallest(third, samples.size() - third);
    const double last = smallest(samples.size() - third, samples.size());
    // The middle third is the rest, so both rises span the steps from the middle of one third to
    // the middle of the next.
    const double steps = static_cast<double>(samples.size() - third) / 2.0;
    // Nine samples 0 to 8 have the minima 0, 3 and 6, and 3 steps between middles, so the result
    // is 1. A single jump, 0 0 0 5 5 5 5 5 5, rises by 5 and then 0, so the result is 0. A fall
    // between two thirds makes the result negative, which stays below an allowance of zero.
    return std::min(middle - first, last - middle) / steps;
}

void ResourceSeries::Sample() {
    glFinish();
    const MemorySample memory = SampleMemory();
    const GLObjectCensus census = GLObjectCensus::Take();
    // An empty vector marks the first sample, so this test has to come before the push_back below.
    if (glObjects.empty())
        firstCensus = census;
    lastCensus = census;
    glObjects.push_back(static_cast<double>(census.Total()));
    resident.push_back(static_cast<double>(memory.residentBytes));
    // Once false, this stays false. The zero stored below for a missing figure keeps the vectors
    // equally long and is never judged, because the readers check heapKnown first.
    heapKnown = heapKnown && memory.heapBytes.has_value();
    heap.push_back(static_cast<double>(memory.heapBytes.value_or(0)));
}

void ResourceSeries::Judge(CheckReport& report, const GrowthAllowance& allowance,
                           const std::string& step) const {
    const std::string over = " over " + std::to_string(Steps()) + " samples";
    const double objects = SustainedGrowth(glObjects);
    // The comparison is strict, so growth equal to the allowance passes.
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
    report.Measure(name + "GlObjects", glObjects);
    if (!heapKnown)
        return;
    report.Measure(name + "HeapBytesPerStep", SustainedGrowth(heap));
    report.Measure(name + "HeapBytes", heap);
    report.Measure(name + "ResidentBytesPerStep", SustainedGrowth(resident));
    report.Measure(name + "ResidentBytes", resident);
}

} // namespace ffglcheck
