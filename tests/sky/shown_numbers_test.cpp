// Numbers as the windows show them: the decimal comma in Russian, the point in English, through
// the one formatting function, in the texts of the sky windows.
#include "SkyTestSupport.h"

#include "core/ShownTexts.h"
#include "core/Text.h"
#include "sky/BodyTables.h"
#include "sky/CosmosNumbers.h"
#include "sky/StarInfo.h"

#include <gtest/gtest.h>

#include <functional>

namespace qor::test {
namespace {

TEST(ShownNumbers, EachLanguageItsDecimalSeparator) {
    const struct {
        const char* what;
        std::function<std::string(const ProgramState&)> text;
        const char* russian;
        const char* english;
    } kCases[] = {
        {"number", [](const ProgramState& s) { return ShownNumber(s, 6, 2, -3.14159); }, " -3,14",
         " -3.14"},
        {"whole number", [](const ProgramState& s) { return ShownNumber(s, 4, 0, 12.5); }, "  12",
         "  12"},
        {"planet distance", [](const ProgramState& s) { return PlanetDistanceText(s, 1.5); },
         "1,50000 ае", "1.50000 au"},
        {"star distance", [](const ProgramState& s) { return StarDistanceText(s, 2.637); }, "2,64",
         "2.64"},
        {"star distance from 100 pc",
         [](const ProgramState& s) { return StarDistanceText(s, 123.4); }, " 123", " 123"},
        // a fraction is never split into groups of thousands, whatever its separator
        {"cosmos scale", [](const ProgramState& s) { return DistanceText(s, 12.345); }, "12,3 ае",
         "12.3 au"},
        {"cosmos scale in thousands", [](const ProgramState& s) { return DistanceText(s, 1234.5); },
         "1 230 ае", "1 230 au"},
        {"cosmos scale in parsecs",
         [](const ProgramState& s) { return DistanceText(s, 2.5 * kCosmosAuPerParsec); }, "2,5 пс",
         "2.5 ps"},
    };
    ProgramState s;
    for (const auto& c : kCases) {
        s.EnglishMode = false;
        EXPECT_EQ(c.text(s), Cp(c.russian)) << c.what;
        s.EnglishMode = true;
        EXPECT_EQ(c.text(s), c.english) << c.what;
    }
}

} // namespace
} // namespace qor::test
