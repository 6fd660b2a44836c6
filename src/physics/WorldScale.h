#pragma once
// Screen points per world metre: a world point p is drawn in the camera
// layer at p * pixelsPerMeter. Set by the level loader to 1024 / width.
// Every world object reads it through here.

float worldPixelsPerMeter();
void setWorldPixelsPerMeter(float pixelsPerMeter);
