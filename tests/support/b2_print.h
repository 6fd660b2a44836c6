#pragma once
// Readable physics vectors in test failure messages.

#include <ostream>

#include <box2d/box2d.h>

inline void PrintTo(const b2Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
