/*
 * Hands out the game's level texts, with both level counts checked equal at compile time.
 */
#include "level_source.h"

#include "LevelDescriptions.h"

namespace content {

static_assert(kLevelCount == ::kLevelCount);

std::string levelText(int level) { return std::string(levelDescriptionText(level)); }

}  // namespace content
