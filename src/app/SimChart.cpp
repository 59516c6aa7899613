/*
 * Turns a run's income, cash, milestones and absences into the text of one SVG picture.
 * RenderChart first builds a Scale from both series, and the layers share it, so a moment or value
 * lands on the same pixel in each. SVG paints later elements over earlier ones, so the order in
 * which the strings are joined is the drawing order: grid, shading, milestone lines, curves, then
 * labels and legend. Milestones close in time are first merged into Marks, and LabelRoom then
 * gives out space first come, first served, so the order of placing decides which labels are
 * shortened or dropped.
 */
#include "app/SimChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace game {
namespace {
// The canvas size and the left, right, top and bottom margins. They leave a plot 1000 - 80 - 30 =
// 890 wide and 560 - 40 - 50 = 470 high.
constexpr double W = 1000, H = 560, L = 80, R = 30, T = 40, B = 50;
constexpr double kCharW = 6.0;   // width of a 10 px character, roughly
constexpr double kLineH = 11.0;  // a vertical label's thickness across the line

// Works character by character, so the "&" of an entity just added is not escaped again. Quotes
// pass unchanged: the result fits element text, not an attribute value.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Where values and times land: a log scale over whole decades, time across the plot.
struct Scale {
    // Exponents of the lowest and highest decade. e1 must stay above e0, because y() divides by
    // their difference.
    int e0 = 0, e1 = 1;
    double dur = 1;
    double plotW = W - L - R, plotH = H - T - B;
    // Times outside the run are held at the plot's left or right edge.
    double x(double t) const { return L + plotW * std::clamp(t / dur, 0.0, 1.0); }
    // SVG's y grows downwards, hence the "1 -". With decades 2 to 5, 1000 lands at 40 + 470 * (1 -
    // 1/3) = 353.3. The value must be above 0, so callers filter first.
    double y(double v) const { return T + plotH * (1.0 - (std::log10(v) - e0) / (e1 - e0)); }
};

Scale MakeScale(const std::vector<ChartPoint>& income, const std::vector<ChartPoint>& cash,
                double duration) {
    // Start values that any ordinary positive value replaces; hi still at 0 afterwards means there
    // was none.
    double lo = 1e300, hi = 0;
    for (const auto* series : {&income, &cash})
        for (const ChartPoint& p : *series)
            if (p.value > 0) {
                lo = std::min(lo, p.value);
                hi = std::max(hi, p.value);
            }
    // Nothing to plot: one decade from 1 to 10 keeps the axes drawable.
    if (hi <= 0) {
        lo = 1;
        hi = 10;
    }
    Scale s;
    // Widened to whole decades: values from 250 to 42000 give exponents 2 to 5.
    s.e0 = static_cast<int>(std::floor(std::log10(lo)));
    s.e1 = static_cast<int>(std::ceil(std::log10(hi)));
    // When the values are all the same power of ten, floor and ceil agree: 1000 alone gives 3 and
    // 3, so the top becomes 4.
    if (s.e1 <= s.e0) s.e1 = s.e0 + 1;
    // x() divides by the duration, so it must not be 0.
    s.dur = duration > 0 ? duration : 1;
    return s;
}

// Opens the svg element, which RenderChart closes at the very end. The background rectangle has to
// come first, or it would cover the chart.
std::string Header() {
    return fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} "
        "{1}\" "
        "font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"#fdfcf7\"/>\n"
        "<text x=\"{2}\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Income per second and cash "
        "(log scale)</text>\n",
        W, H, L);
}

// Decades on the y axis, hours on the x axis, the plot's frame.
std::string Axes(const Scale& s) {
    std::string svg;
    // Integer division: below 24 decades there is a line for each, while 30 decades give a step of
    // 2. With a larger step the top decade may go without a line.
    const int step = std::max(1, (s.e1 - s.e0) / 12);
    for (int e = s.e0; e <= s.e1; e += step) {
        // The same mapping as Scale::y, taken from the exponent directly.
        const double yy = T + s.plotH * (1.0 - double(e - s.e0) / (s.e1 - s.e0));
        svg += fmt::format(
            "<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#e2ded0\"/>\n", L, yy,
            W - R, yy);
        svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\">1e{}</text>\n", L - 6,
                           yy + 4, e);
    }
    const double hours = s.dur / 3600.0;
    // Keeps the hour labels apart: 24 h gets a step of 2, 72 h a step of 3. Above 48 h there are
    // at most 24 steps.
    const double hourStep = hours <= 3    ? 0.5
                            : hours <= 12 ? 1
                            : hours <= 48 ? 2
                                          : std::ceil(hours / 24);
    // The small tolerance keeps the last tick when rounding leaves the sum of steps just above the
    // duration.
    for (double hr = 0; hr <= hours + 1e-9; hr += hourStep) {
        const double xx = s.x(hr * 3600);
        svg += fmt::format(
            "<line x1=\"{:.1f}\" y1=\"{}\" x2=\"{:.1f}\" y2=\"{}\" stroke=\"#eeebe0\"/>\n", xx, T,
            xx, T + s.plotH);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{:g} h</text>\n", xx,
                           T + s.plotH + 16, hr);
    }
    svg += fmt::format(
        "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\" stroke=\"#888\"/>\n", L,
        T, s.plotW, s.plotH);
    return svg;
}

std::string AwayShading(const Scale& s, const std::vector<std::pair<double, double>>& away) {
    std::string svg;
    // At least a pixel wide, so a short absence stays visible: a minute in a 24 h run would be
    // only 0.6 px.
    for (const auto& [from, to] : away)
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{}\" width=\"{:.1f}\" height=\"{}\" fill=\"#dfe8f1\" "
            "opacity=\"0.6\"/>\n",
            s.x(from), T, std::max(1.0, s.x(to) - s.x(from)), s.plotH);
    return svg;
}

// Milestones of the same moment share one line and one label ("world 100 complete · portal
// to world 101"); labels too long for the line drop their floors, then all but the first.
struct Mark {
    // The time of the first milestone merged into this mark, which also sets where its line
    // stands.
    double time;
    bool major;
    std::vector<std::string> majors, floors;
    // Texts to try, fullest first. Several floors without a major milestone have just the joined
    // text, with nothing shorter to fall back on.
    std::vector<std::string> Labels() const {
        auto join = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
            std::string out;
            for (const auto* list : {&a, &b})
                for (const std::string& p : *list) out += (out.empty() ? "" : " · ") + p;
            return out;
        };
        std::vector<std::string> tries{join(majors, floors)};
        if (!majors.empty()) {
            tries.push_back(join(majors, {}));
            tries.push_back(majors.front());
        }
        if (majors.empty() && floors.size() == 1) {
            // A lone floor label shortens to its number.
            const auto space = floors.front().find(' ');
            const auto end = floors.front().find(' ', space + 1);
            // "floor 12 built" has spaces at 5 and 8, so this takes 2 characters from position 6:
            // "12".
            tries.push_back(floors.front().substr(space + 1, end - space - 1));
        }
        return tries;
    }
};

std::vector<Mark> GroupMarks(const Scale& s, const std::vector<Milestone>& milestones) {
    std::vector<Mark> marks;
    for (const Milestone& m : milestones) {
        const bool major = m.kind != "floor";
        // Compared with the first milestone of the mark, so a long chain of close ones cannot
        // drift into one mark. Half a pixel is about 49 s in a 24 h run. Just the last mark is
        // checked, so milestones must come in time order.
        if (marks.empty() || std::abs(s.x(marks.back().time) - s.x(m.time)) >= 0.5)
            marks.push_back({m.time, false, {}, {}});
        Mark& mark = marks.back();
        // One major milestone makes the whole mark major, which affects both its colour and its
        // turn for a label.
        mark.major = mark.major || major;
        (major ? mark.majors : mark.floors).push_back(m.label);
    }
    return marks;
}

// Vertical label stretches already taken; a new label goes in the lowest free stretch of its line.
class LabelRoom {
public:
    explicit LabelRoom(const Scale& s) : m_s(s) {}
    // Tries stretches from the bottom of the plot upwards in steps of 6 px. The lower end goes to
    // yOut, as the rotated text runs upwards from there; yOut is untouched when nothing fits. The
    // first lower end is 506 and the upper limit 42, so a label longer than 464 px never fits.
    bool Place(double xx, double len, double& yOut) {
        for (double y1 = T + m_s.plotH - 4; y1 - len >= T + 2; y1 -= 6) {
            if (Fits(xx, y1 - len, y1)) {
                m_placed.push_back({xx, y1 - len, y1});
                yOut = y1;
                return true;
            }
        }
        return false;
    }

private:
    struct Placed {
        double x, y0, y1;
    };
    bool Fits(double xx, double y0, double y1) const {
        // Two labels clash only if their lines are under kLineH apart and their stretches overlap;
        // stretches that merely touch are fine.
        for (const Placed& p : m_placed)
            if (std::abs(p.x - xx) < kLineH && y0 < p.y1 && p.y0 < y1) return false;
        return true;
    }
    // Held by reference, so the scale must outlive this object.
    const Scale& m_s;
    std::vector<Placed> m_placed;
};

struct MilestoneLayer {
    std::string lines, labels;
    int unlabelled = 0;
};

// A dashed line per mark, its label written up along the line inside the plot. Labels are
// placed major first (factories, worlds, portals); a floor label with no room is shortened to
// the floor id, then left out.
MilestoneLayer DrawMilestones(const Scale& s, const std::vector<Milestone>& milestones) {
    const std::vector<Mark> marks = GroupMarks(s, milestones);
    // Pointers into marks, which is const and so cannot grow and move its elements.
    std::vector<const Mark*> order;
    for (const Mark& m : marks) order.push_back(&m);
    // True sorts before false, and the stable sort keeps time order within both groups, so earlier
    // marks choose their room first.
    std::stable_sort(order.begin(), order.end(),
                     [](const Mark* a, const Mark* b) { return a->major > b->major; });
    LabelRoom room(s);
    MilestoneLayer layer;
    for (const Mark* m : order) {
        const double xx = s.x(m->time);
        const bool major = m->major;
        // Drawn before a label is sought, so a mark without room for its text still shows its
        // line.
        layer.lines += fmt::format(
            "<line x1=\"{:.1f}\" y1=\"{}\" x2=\"{:.1f}\" y2=\"{}\" stroke=\"{}\" "
            "stroke-dasharray=\"3,3\"/>\n",
            xx, T, xx, T + s.plotH, major ? "#b03a2e" : "#c9c2aa");
        std::string text;
        double yy = 0;
        bool ok = false;
        for (const std::string& candidate : m->Labels()) {
            // The length is an estimate with 4 px to spare: "floor 12 built" asks for 14 * 6 + 4 =
            // 88 px, "12" for 16. size() counts bytes, so a character of several bytes reserves
            // more than it needs.
            if (room.Place(xx, kCharW * static_cast<double>(candidate.size()) + 4, yy)) {
                text = candidate;
                ok = true;
                break;
            }
        }
        if (!ok) {
            ++layer.unlabelled;
            continue;
        }
        // Rotated text sits to the left of its anchor: move it onto the line.
        layer.labels += fmt::format(
            "<text transform=\"translate({:.1f},{:.1f}) rotate(-90)\" font-size=\"10\" "
            "fill=\"{}\"{}>{}</text>\n",
            xx + 3.5, yy, major ? "#b03a2e" : "#777", major ? " font-weight=\"bold\"" : "",
            Escape(text));
    }
    return layer;
}

// Points at or below 0 have no logarithm and are skipped; the line then joins the neighbours on
// either side.
std::string Polyline(const Scale& s, const std::vector<ChartPoint>& series, const char* colour) {
    std::string pts;
    for (const ChartPoint& p : series)
        if (p.value > 0) pts += fmt::format("{:.1f},{:.1f} ", s.x(p.time), s.y(p.value));
    return fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n",
                       colour, pts);
}

// Placed from the right edge in the strip above the plot. The colours repeat those RenderChart
// passes to Polyline and must be changed together with them.
std::string Legend() {
    return fmt::format(
        "<rect x=\"{0}\" y=\"{1}\" width=\"12\" height=\"3\" fill=\"#1f6fb2\"/><text x=\"{2}\" "
        "y=\"{3}\">income per second</text>\n"
        "<rect x=\"{4}\" y=\"{1}\" width=\"12\" height=\"3\" fill=\"#e08e0b\"/><text x=\"{5}\" "
        "y=\"{3}\">cash</text>\n",
        W - 260, 20, W - 244, 25, W - 110, W - 94);
}
}  // namespace

std::string RenderChart(const std::vector<ChartPoint>& income, const std::vector<ChartPoint>& cash,
                        const std::vector<Milestone>& milestones, double duration,
                        const std::vector<std::pair<double, double>>& away) {
    const Scale scale = MakeScale(income, cash, duration);
    // Built before the text is joined, because its lines go under the curves and its labels over
    // them.
    const MilestoneLayer marks = DrawMilestones(scale, milestones);
    std::string svg = Header() + Axes(scale) + AwayShading(scale, away) + marks.lines;
    // Sits at y 544, below the hour labels at 526, so the two do not collide.
    if (marks.unlabelled > 0)
        svg += fmt::format(
            "<text x=\"{}\" y=\"{}\" font-size=\"10\" fill=\"#777\">{} milestone labels left out "
            "for room</text>\n",
            L, T + scale.plotH + 34, marks.unlabelled);
    // Cash goes first, so income stays on top where the curves cross.
    svg += Polyline(scale, cash, "#e08e0b");
    svg += Polyline(scale, income, "#1f6fb2");
    svg += marks.labels + Legend() + "</svg>\n";
    return svg;
}

}  // namespace game
