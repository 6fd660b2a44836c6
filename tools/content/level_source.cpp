#include "level_source.h"

namespace content {

std::string levelText(int) { return ""; }

}  // namespace content
