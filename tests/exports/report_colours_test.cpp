// The report's colours read from its own style sheet: every colour that text
// or a graphic is drawn in against the colour it stands on, text at 4.5:1 and
// graphics at 3:1 (WCAG 2), none left unchecked, and the bands' colours told
// apart by normal eyes and by a deuteranope's.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exports/report_command.h"
#include "exports/report_text.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "support/harness.h"

namespace {

using Rgb = std::array<double, 3>; // 0..1

Rgb ParseColour(const std::string& hex) {
    std::string digits = hex.substr(1);
    if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    Rgb rgb;
    for (int i = 0; i < 3; ++i) rgb[i] = std::stoi(digits.substr(2 * i, 2), nullptr, 16) / 255.0;
    return rgb;
}

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(const Rgb& c) { return 0.2126 * Linear(c[0]) + 0.7152 * Linear(c[1]) + 0.0722 * Linear(c[2]); }

double Contrast(const std::string& a, const std::string& b) {
    const double la = Luminance(ParseColour(a)), lb = Luminance(ParseColour(b));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// CIE L*a*b* of linear RGB; a deuteranope's view by Machado, Oliveira and
// Fernandes (2009), full severity.
std::array<double, 3> Lab(const Rgb& colour, bool deuteranope) {
    Rgb c{Linear(colour[0]), Linear(colour[1]), Linear(colour[2])};
    if (deuteranope) {
        static constexpr double m[3][3] = {
            {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
        Rgb seen;
        for (int i = 0; i < 3; ++i)
            seen[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
        c = seen;
    }
    const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
    const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Difference(const std::string& a, const std::string& b, bool deuteranope) {
    const auto la = Lab(ParseColour(a), deuteranope), lb = Lab(ParseColour(b), deuteranope);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

// The page's rules, selector -> declarations, the rules inside @media too.
std::map<std::string, std::string> Rules(const std::string& css) {
    std::map<std::string, std::string> rules;
    for (std::size_t at = 0; at < css.size();) {
        const std::size_t open = css.find('{', at);
        if (open == std::string::npos) break;
        const std::string selector = css.substr(at, open - at);
        if (selector.starts_with("@media")) {
            at = open + 1; // the rules inside follow
            continue;
        }
        if (selector.starts_with('@')) { // @page: no colours
            at = css.find('}', open) + 1;
            continue;
        }
        const std::size_t close = css.find('}', open);
        rules[selector] += css.substr(open + 1, close - open - 1) + ";";
        at = close + 1;
        while (at < css.size() && css[at] == '}') ++at; // the end of an @media block
    }
    return rules;
}

// The colour in a declaration of a rule ("#00704f" of "2px dashed #00704f").
std::string ColourOf(const std::map<std::string, std::string>& rules, const std::string& selector,
                     const std::string& property) {
    const auto rule = rules.find(selector);
    if (rule == rules.end()) return "(no rule " + selector + ")";
    const std::string& declarations = rule->second;
    const std::size_t at = declarations.find(property + ":");
    if (at == std::string::npos || (at > 0 && declarations[at - 1] != ';')) return "(no " + property + ")";
    const std::size_t hash = declarations.find('#', at);
    if (hash == std::string::npos || hash > declarations.find(';', at)) return "(no colour)";
    std::size_t end = hash + 1;
    while (end < declarations.size() && std::isxdigit(static_cast<unsigned char>(declarations[end]))) ++end;
    return declarations.substr(hash, end - hash);
}

std::set<std::string> ColoursIn(const std::string& css) {
    std::set<std::string> colours;
    for (std::size_t at = css.find('#'); at != std::string::npos; at = css.find('#', at + 1)) {
        std::size_t end = at + 1;
        while (end < css.size() && std::isxdigit(static_cast<unsigned char>(css[end]))) ++end;
        colours.insert(css.substr(at, end - at));
    }
    return colours;
}

std::string StyleOfAReport() {
    TempFolder folder;
    ResetProgramState();
    HeadlessStart(UtcMicros(2024, 6, 2, 8, 30, 0));
    PrepareContest();
    WriteFileBytes("TEST.LOG", SampleLog(12));
    ::testing::internal::CaptureStdout();
    try {
        RunReportCommand("test");
    } catch (const ProgramEnd&) {
    }
    ::testing::internal::GetCapturedStdout();
    const std::string page = ReadFileBytes("TEST.HTM");
    ResetProgramState();
    const std::size_t from = page.find("<style>") + 7;
    return page.substr(from, page.find("</style>") - from);
}

TEST(ReportColours, EveryPairIsContrastedEnoughAndTheBandsApartForADeuteranope) {
    const std::string css = StyleOfAReport();
    const auto rules = Rules(css);
    const std::string page = ColourOf(rules, "body", "background");
    struct Pair {
        const char* use;
        std::string fore, back;
        double least; // 4.5 for text, 3 for a graphic
    };
    std::vector<Pair> pairs = {
        {"text", ColourOf(rules, "body", "color"), page, 4.5},
        {"station's details", ColourOf(rules, "h1 small", "color"), page, 4.5},
        {"names of the facts", ColourOf(rules, ".facts dt", "color"), page, 4.5},
        {"chart labels", ColourOf(rules, "svg .label", "fill"), page, 4.5},
        {"chart labels on the best hour", ColourOf(rules, "svg .label", "fill"), ColourOf(rules, "svg .best", "fill"),
         4.5},
        {"provinces not logged", ColourOf(rules, ".provinces td", "color"), page, 4.5},
        {"provinces counted", ColourOf(rules, ".provinces td.w", "color"), ColourOf(rules, ".provinces td.w", "background"),
         4.5},
        {"provinces not counted", ColourOf(rules, ".provinces td.n", "color"),
         ColourOf(rules, ".provinces td.n", "background"), 4.5},
        {"their outline", ColourOf(rules, ".provinces td.n", "outline"), ColourOf(rules, ".provinces td.n", "background"),
         3},
        {"counted beside not counted", ColourOf(rules, ".provinces td.w", "background"), page, 3},
        {"new multiplier marks", ColourOf(rules, "svg .mark", "fill"), page, 3},
        {"multiplier line", ColourOf(rules, "svg .steps", "stroke"), page, 3},
    };
    for (int band = 0; band <= BandCount; ++band)
        pairs.push_back({"bars", ColourOf(rules, "svg .b" + std::to_string(band), "fill"), page, 3});
    // Lines between rows and round boxes, the grid and the best hour's
    // shade: no meaning of their own (the numbers are in the text).
    const std::set<std::string> decoration = {ColourOf(rules, "th,td", "border-bottom"),
                                              ColourOf(rules, "h2", "border-bottom"),
                                              ColourOf(rules, "svg .grid line", "stroke"),
                                              ColourOf(rules, "svg .best", "fill")};
    std::set<std::string> checked = decoration;
    for (const Pair& pair : pairs) {
        ASSERT_EQ(pair.fore[0], '#') << pair.use << ": " << pair.fore;
        ASSERT_EQ(pair.back[0], '#') << pair.use << ": " << pair.back;
        EXPECT_GE(Contrast(pair.fore, pair.back), pair.least)
            << pair.use << ": " << pair.fore << " on " << pair.back << " is " << Contrast(pair.fore, pair.back) << ":1";
        checked.insert(pair.fore);
        checked.insert(pair.back);
    }
    for (const std::string& colour : ColoursIn(css)) EXPECT_TRUE(checked.contains(colour)) << colour << " is unchecked";
    // Every two bands apart (CIE76 difference), in normal and in a
    // deuteranope's eyes, and apart from the black of the marks.
    std::vector<std::string> bands(BandColours, BandColours + BandCount + 1);
    bands.push_back(ColourOf(rules, "svg .mark", "fill"));
    for (std::size_t i = 0; i < bands.size(); ++i)
        for (std::size_t j = i + 1; j < bands.size(); ++j)
            for (const bool deuteranope : {false, true})
                EXPECT_GE(Difference(bands[i], bands[j], deuteranope), 20)
                    << bands[i] << " and " << bands[j] << (deuteranope ? " for a deuteranope" : "");
}

// The measure itself: WCAG's own figures, and the old 40 m and 10 m that a
// deuteranope saw as one grey.
TEST(ReportColours, TheMeasuresGiveTheKnownFigures) {
    EXPECT_NEAR(Contrast("#000", "#fff"), 21, 1e-9);
    EXPECT_NEAR(Contrast("#767676", "#fff"), 4.54, 0.01);
    EXPECT_NEAR(Contrast("#fff", "#009e73"), 3.4, 0.05);
    EXPECT_LT(Difference("#009e73", "#cc79a7", true), 20);
    EXPECT_GT(Difference("#009e73", "#cc79a7", false), 20);
}

} // namespace
