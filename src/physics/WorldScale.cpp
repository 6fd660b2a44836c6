/*
 * Keeps no copy: both functions go straight to the GameManager's own field.
 */
#include "physics/WorldScale.h"

#include "state/GameManager.h"

float worldPixelsPerMeter() { return GameManager::MyApplication()->pixelsPerMeter; }
void setWorldPixelsPerMeter(float pixelsPerMeter) {
    GameManager::MyApplication()->pixelsPerMeter = pixelsPerMeter;
}
