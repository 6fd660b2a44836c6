#include "physics/WorldScale.h"

namespace {
float scale = 55.1f;  // until a level is loaded
}

float worldPixelsPerMeter() { return scale; }
void setWorldPixelsPerMeter(float pixelsPerMeter) { scale = pixelsPerMeter; }
