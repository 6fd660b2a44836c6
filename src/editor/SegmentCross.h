#pragma once
// Whether two segments meet: the edge v0-v1 and the segment a-b, ends
// included. Parallel segments never count as meeting.

#include <box2d/box2d.h>

bool segmentsCross(b2Vec2 v0, b2Vec2 v1, b2Vec2 a, b2Vec2 b);
