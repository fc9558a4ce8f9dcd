// Host values that the framework reads as another value: out of a parameter's range, not a
// number, infinite, or between two of an option's elements. Through plugMain, an instance given
// such a value must draw the pictures of an instance given the value it is read as, and draw them
// with the same program variants. Pictures come from a copy of the shipped plugin that draws the
// full programs, variants from a copy that logs them.
#include "GLTest.h"
#include "HostFramebuffer.h"
#include "ImageComparison.h"
#include "InputTexture.h"
#include "KeyedFigure.h"
#include "PluginLibrary.h"
#include "PluginSession.h"
#include "ScratchFolder.h"
#include "ShippedPluginGLTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using headless::Image;
using testsupport::ParameterSettings;

constexpr uint32_t Width = 96;
constexpr uint32_t Height = 54;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

struct ReadingCase {
    std::string name;
    ParameterSettings settings;
    ParameterSettings readAs;
};

// Settings under which each parameter shows in the picture.
const ParameterSettings Plain = {};
const ParameterSettings Reveal = {{"Motion_Mode", 1.0f}};
const ParameterSettings Person = {{"Scope", 1.0f}};
const ParameterSettings LumaKeyed = {{"Scope", 1.0f}, {"Mask_Source", 1.0f}};
const ParameterSettings Pieces = {{"Scope", 1.0f}, {"Material", 2.0f}, {"Debris", 1.0f}};

ParameterSettings With(ParameterSettings settings, const std::string& name, float value) {
    settings.emplace_back(name, value);
    return settings;
}

struct RangeRow {
    const char* parameter;
    ParameterSettings base;
    float low;
    float high;
    float defaultValue;
};

// Every value out of a range is read as the nearest end, and every value that is not a finite
// number as the default.
std::vector<ReadingCase> RangeCases() {
    const RangeRow rows[] = {
        {"Motion", Reveal, 0.0f, 1.0f, 1.0f},
        {"Motion_Sens", Reveal, 0.0f, 1.0f, 0.6f},
        {"Motion_Decay", Reveal, 0.0f, 0.99f, 0.92f},
        {"Studio_3D", Plain, 0.0f, 1.0f, 0.0f},
        {"Debris", Pieces, 0.0f, 1.0f, 0.35f},
        {"Collide", Pieces, 0.0f, 1.0f, 1.0f},
        {"Ground", Pieces, 0.0f, 1.0f, 1.0f},
        {"Edge_Smooth", Person, 0.0f, 1.0f, 0.8f},
        {"Inertia", Plain, 0.0f, 2.0f, 1.0f},
        {"Luma_Key", LumaKeyed, 0.0f, 1.0f, 0.12f},
        // The effect's own, read by the framework's volume relighting.
        {"Volume_3D", Plain, 0.0f, 1.0f, 0.0f},
    };
    std::vector<ReadingCase> cases;
    for (const RangeRow& row : rows) {
        const std::string name = row.parameter;
        const auto add = [&](const std::string& label, float value, float readAs) {
            cases.push_back(
                {name + label, With(row.base, name, value), With(row.base, name, readAs)});
        };
        add("AboveItsRange", row.high + 3.0f, row.high);
        add("BelowItsRange", row.low - 1.0f, row.low);
        add("NotANumber", NaN, row.defaultValue);
        add("Infinite", Infinity, row.defaultValue);
    }
    return cases;
}

struct OptionRow {
    const char* parameter;
    ParameterSettings base;
    int elements;
};

const OptionRow OptionRows[] = {
    {"Motion_Mode", Plain, 2},  {"Material", {{"Scope", 1.0f}, {"Debris", 1.0f}}, 12},
    {"Scope", Plain, 2},        {"Mask_Source", Person, 2},
    {"Render_Scale", Plain, 4},
};

// A number that is no element's selects the first element.
std::vector<ReadingCase> OptionOutsideCases() {
    std::vector<ReadingCase> cases;
    for (const OptionRow& row : OptionRows) {
        const std::string name = row.parameter;
        const auto add = [&](const std::string& label, float value) {
            cases.push_back({name + label, With(row.base, name, value), With(row.base, name, 0)});
        };
        add("PastItsElements", static_cast<float>(row.elements) + 2.0f);
        add("Negative", -1.0f);
        add("NotANumber", NaN);
        add("Infinite", Infinity);
    }
    return cases;
}

// A value between two elements selects the one whose label the host shows: the lower one.
std::vector<ReadingCase> OptionFractionCases() {
    std::vector<ReadingCase> cases;
    for (const OptionRow& row : OptionRows) {
        const std::string name = row.parameter;
        for (int element = 0; element < row.elements; ++element) {
            const auto index = static_cast<float>(element);
            for (const float fraction : {0.3f, 0.7f}) {
                std::ostringstream label;
                label << name << "At" << element << "Point" << static_cast<int>(fraction * 10);
                cases.push_back({label.str(), With(row.base, name, index + fraction),
                                 With(row.base, name, index)});
            }
        }
    }
    return cases;
}

// What one instance drew and the program variants it switched to.
struct Drawn {
    std::vector<Image> frames;
    std::set<std::string> variants;
};

class VuraSettingValuesGLTest : public testsupport::FullAndVariantCopiesGLTest {
protected:
    static constexpr int Frames = 6;
    static constexpr size_t Batch = 32;

    VuraSettingValuesGLTest() : FullAndVariantCopiesGLTest(Width, Height) {}

    // A keyed figure sliding 6 pixels a frame, so that the body moves and pieces fly.
    static Image Picture(int frame) {
        return headless::MakeKeyedFigure(Width, Height, 24.0 + 6.0 * frame, 3.0);
    }

    Image Frame(headless::PluginSession& session, int number) {
        return FullAndVariantCopiesGLTest::Frame(session, Picture(number), number / 30.0);
    }

    // Each subject's frames, and the variant lines it printed once its settings had stood for the
    // time a variant waits for. Instances live in batches, so that all but the first of a batch
    // share the programs the first one built.
    std::vector<Drawn> DrawAll(const headless::PluginLibrary& library,
                               const std::vector<ParameterSettings>& subjects,
                               bool waitForVariants) {
        std::vector<Drawn> drawn;
        for (size_t first = 0; first < subjects.size(); first += Batch) {
            const size_t last = std::min(subjects.size(), first + Batch);
            std::vector<headless::PluginSession> sessions;
            std::vector<Drawn> batch(last - first);
            for (size_t i = first; i < last; ++i) {
                sessions.push_back(
                    testsupport::InstanceWith(library, framebuffer.Viewport(), subjects[i]));
                ::testing::internal::CaptureStderr();
                batch[i - first].frames.push_back(Frame(sessions.back(), 0));
                ::testing::internal::GetCapturedStderr();
            }
            if (waitForVariants)
                std::this_thread::sleep_for(std::chrono::milliseconds(1100));
            for (size_t i = 0; i < sessions.size(); ++i) {
                ::testing::internal::CaptureStderr();
                for (int number = 1; number < Frames; ++number)
                    batch[i].frames.push_back(Frame(sessions[i], number));
                batch[i].variants = VariantLines(::testing::internal::GetCapturedStderr());
                testsupport::EndChecked(sessions[i]);
            }
            drawn.insert(drawn.end(), batch.begin(), batch.end());
        }
        return drawn;
    }

    static std::set<std::string> VariantLines(const std::string& log) {
        std::set<std::string> lines;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("program variant: ", 0) == 0)
                lines.insert(line);
        return lines;
    }

    void ExpectReadAsTheirValues(const std::vector<ReadingCase>& cases) {
        // The instances drawn: each case's own, then each value read as, once.
        std::vector<ParameterSettings> subjects;
        std::map<ParameterSettings, size_t> readAsSubject;
        for (const ReadingCase& c : cases)
            subjects.push_back(c.settings);
        for (const ReadingCase& c : cases)
            if (readAsSubject.emplace(c.readAs, subjects.size()).second)
                subjects.push_back(c.readAs);

        const std::vector<Drawn> pictures = DrawAll(*full, subjects, false);
        const std::vector<Drawn> variants = DrawAll(*logging, subjects, true);

        for (size_t i = 0; i < cases.size(); ++i) {
            const ReadingCase& c = cases[i];
            SCOPED_TRACE(c.name);
            const size_t readAs = readAsSubject.at(c.readAs);
            for (int number = 0; number < Frames; ++number) {
                SCOPED_TRACE(number);
                EXPECT_TRUE(testsupport::ImagesMatch(
                    pictures[i].frames[number], pictures[readAs].frames[number], {0, 0.0}, c.name));
            }
            EXPECT_FALSE(variants[i].variants.empty()) << "no variant logged";
            EXPECT_EQ(variants[i].variants, variants[readAs].variants);
        }
    }
};

TEST_F(VuraSettingValuesGLTest, RangeValuesOutOfRangeOrNotFiniteDrawAsTheValueTheyReadAs) {
    ExpectReadAsTheirValues(RangeCases());
}

TEST_F(VuraSettingValuesGLTest, OptionValuesNoElementHasDrawAsTheFirstElement) {
    ExpectReadAsTheirValues(OptionOutsideCases());
}

TEST_F(VuraSettingValuesGLTest, OptionValuesBetweenElementsDrawAsTheLabelShown) {
    ExpectReadAsTheirValues(OptionFractionCases());
}

} // namespace
