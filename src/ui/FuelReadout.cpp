#include "ui/FuelReadout.h"

#include <cmath>
#include <string>

#include "platform/LocalizationManager.h"
#include "ui/BreakReport.h"
#include "ui/GameText.h"

namespace fuelreadout {

engine::Label* add(engine::ProgressTimer* gauge) {
    if (!gauge) return nullptr;
    engine::Label* label =
        gametext::caption("", 24, {0, 0}, engine::HAlign::Right, engine::VAlign::Center);
    // One line as wide as its text, its right end just left of the ring.
    label->setAnchorPoint({1.0f, 0.5f});
    const engine::Size ring = gauge->getContentSize();
    // Left of the ring (its radius is about 150), on the bottom edge.
    label->setPosition(ring.width * gauge->getAnchorPoint().x - 165, ring.height * gauge->getAnchorPoint().y + 16);
    gauge->addChild(label);
    return label;
}

engine::Label* addRunCost(engine::ProgressTimer* gauge, int cost) {
    engine::Label* label = add(gauge);
    if (!label) return nullptr;
    label->setPosition(label->getPosition() + engine::Vec2(0, 28));
    label->setString(fillText(LocalizationManager::GetInstance()->GetLocalizedString("fuel_run_cost"),
                              {{"cost", std::to_string(cost)}}));
    return label;
}

void show(engine::Label* readout, double fuel) {
    if (!readout) return;
    const int whole = std::isfinite(fuel) ? static_cast<int>(std::floor(std::max(0.0, fuel))) : 0;
    readout->setString(fillText(LocalizationManager::GetInstance()->GetLocalizedString("fuel_readout"),
                                {{"fuel", std::to_string(whole)}}));
}

} // namespace fuelreadout
