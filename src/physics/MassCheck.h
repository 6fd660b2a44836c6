#pragma once
// Whether the physics can give a body made of these shapes a rotational
// inertia. It sums each shape's inertia about the body's origin and then
// moves the sum to the centre of mass; when the pieces lie far from the
// origin, the body's own inertia is lost to rounding in that subtraction
// and the physics stops the program. It does so again after every fixture
// it is given, so each body on the way there must hold too: the shapes
// come in the order they will be attached. This runs the same sums first
// so that such a body can be refused instead.

#include <vector>

#include <box2d/box2d.h>

// True for no shapes at all: the physics gives such a body a unit mass.
bool keepsRotationalInertia(const std::vector<const b2Shape*>& shapes);
