#pragma once

// Compiled into every file of Box2D and of its users (a forced include), so
// that Box2D's sinf, cosf and atan2f, in its sources and in the inline code
// of its headers, are the game's own. The C library's headers come first:
// their declarations keep their names, only later calls are renamed.

#include <math.h>
#ifdef __cplusplus
#include <cmath>
#endif

#include "floatmath/floatmath.h"

#define sinf spanwright_sinf
#define cosf spanwright_cosf
#define atan2f spanwright_atan2f
