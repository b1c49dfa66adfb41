#pragma once
// Geometry and random functions for scene work: canvas coordinates, curves,
// circles, placement, polygon tests and match finding.
//
// Angles are degrees unless a name says radian. Points on circles sit at
// (centre.x + sin a * r, centre.y + cos a * r): angle 0 points along +y and
// angles grow clockwise.

#include "Orvel/util/IIntClass.h"

namespace Orvel {

class EMath {
public:
    // Orders items by their integer value.
    template <class T>
    struct IdComparer {
        static int Compare(const T* x, const T* y) {
            const int a = x->GetValue(), b = y->GetValue();
            return a < b ? -1 : (a > b ? 1 : 0);
        }
    };
};

}  // namespace Orvel
