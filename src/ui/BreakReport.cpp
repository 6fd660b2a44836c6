/*
 * Turns the records of what gave way in a run into sentences. Each record that happened picks a
 * localized template, its numbers are formatted to text, and fillText puts them in place of the
 * template's marks. The names in the value lists must match the marks in the localized texts,
 * since a mark without a value stays in the sentence as it is.
 */
#include "ui/BreakReport.h"

#include <cmath>
#include <cstdio>

#include "platform/LocalizationManager.h"

namespace {

LocalizationManager& texts() { return *LocalizationManager::GetInstance(); }

std::string materialText(ObjectType t) {
    switch (t) {
    case WoodObject: return texts().GetLocalizedString("material_wood");
    case SteelObject: return texts().GetLocalizedString("material_steel");
    case RoadObject: return texts().GetLocalizedString("material_road");
    case RailObject: return texts().GetLocalizedString("material_rail");
    case AnchorObject: return texts().GetLocalizedString("material_anchor");
    case GroundObject: return texts().GetLocalizedString("material_ground");
    default: return texts().GetLocalizedString("material_beam");
    }
}

// The format must take exactly one double. A result longer than 47 characters is cut off rather
// than written past the buffer.
std::string number(double v, const char* format) {
    char text[48];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// Grid points are whole; a point a run has moved keeps one decimal.
std::string coordinate(float v) { return number(v, v == std::floor(v) ? "%.0f" : "%.1f"); }

} // namespace

std::string fillText(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
        const std::string mark = "{" + name + "}";
        // The search goes on behind the inserted value, so a value that contains its own mark
        // cannot loop forever. A mark of a later pair inside an inserted value is still filled,
        // because the pairs run one after another over the whole text.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

std::vector<std::string> breakReportLines(const PinBreak& pin, const HitchBreak& hitch, const VehicleFall& fall) {
    std::vector<std::string> lines;
    // Without the texts (no Java side) there is nothing to say.
    auto add = [&lines](std::string line) {
        if (!line.empty()) lines.push_back(std::move(line));
    };
    if (pin.happened) {
        const std::string kind =
            fillText(texts().GetLocalizedString("pin_kind"), {{"a", materialText(pin.sideA)}, {"b", materialText(pin.sideB)}});
        std::vector<std::pair<std::string, std::string>> values = {
            {"kind", kind},
            {"x", coordinate(pin.point.x)},
            {"y", coordinate(pin.point.y)},
            {"time", number(pin.when.seconds, "%.2f")},
        };
        // Both templates have a "limit" mark, but it means different things: the stretch limit
        // with two decimals here, the force limit as a whole number in the other branch.
        if (pin.pulledApart) {
            values.push_back({"stretch", number(pin.stretch, "%.2f")});
            values.push_back({"limit", number(pin.stretchLimit, "%.2f")});
            add(fillText(texts().GetLocalizedString("first_break_pulled"), values));
        } else {
            values.push_back({"force", number(pin.force, "%.0f")});
            values.push_back({"limit", number(pin.limit, "%.0f")});
            add(fillText(texts().GetLocalizedString("first_break"), values));
        }
    }
    // Unlike the pin's point, these positions keep one decimal even when whole: 12 reads "12.0"
    // here but "12" for a pin.
    if (hitch.happened)
        add(fillText(texts().GetLocalizedString("hitch_break"), {{"x", number(hitch.at.x, "%.1f")},
                                                            {"y", number(hitch.at.y, "%.1f")},
                                                            {"time", number(hitch.when.seconds, "%.2f")},
                                                            {"force", number(hitch.force, "%.0f")},
                                                            {"limit", number(hitch.limit, "%.0f")}}));
    if (fall.happened)
        add(fillText(texts().GetLocalizedString("vehicle_fell"), {{"x", number(fall.at.x, "%.1f")},
                                                             {"y", number(fall.at.y, "%.1f")},
                                                             {"time", number(fall.when.seconds, "%.2f")}}));
    return lines;
}
