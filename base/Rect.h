#pragma once
// A rectangle of coordinates: x1, y1 the left and top edges, x2, y2 the right
// and bottom ones.

template <class T>
struct CTRect {
    T x1;
    T y1;
    T x2;
    T y2;

    bool operator==(const CTRect&) const = default;
};
