#pragma once
// Draws a solution stage: the level's background, the beams the level
// brings, and the solution's beams marked in a colour nothing else uses.

#include <string>

#include "stage.h"

// The picture, in pixels: the whole level backdrop at this width.
constexpr int kPictureWidth = 576;

// Writes an RGB PNG through a temporary file. False with a message on failure.
bool renderSolution(const SolutionStage& stage, const std::string& path, std::string& error);
