#pragma once

#include <array>

namespace platform::kits {

struct Vector3 {
    double x = 0;
    double y = 0;
    double z = 0;

    Vector3 operator+(const Vector3& other) const { return {x + other.x, y + other.y, z + other.z}; }
    Vector3 operator-(const Vector3& other) const { return {x - other.x, y - other.y, z - other.z}; }
    Vector3 operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
    bool operator==(const Vector3&) const = default;
};

double dot(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
double length(const Vector3& vector);
// The zero vector stays zero.
Vector3 normalized(const Vector3& vector);

// An affine transform of 3D points: rows of a 3 x 4 matrix (rotation and scale, then
// translation).
struct Transform3D {
    std::array<std::array<double, 4>, 3> rows{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

    // Scale, then rotation about x, then y, then z (angles in radians), then translation.
    static Transform3D fromParts(const Vector3& position, const Vector3& eulerAngles, const Vector3& scale);

    Transform3D operator*(const Transform3D& other) const;
    Vector3 apply(const Vector3& point) const;
    Vector3 translation() const { return {rows[0][3], rows[1][3], rows[2][3]}; }
    // Where the transform sends the unit vector of axis 0, 1 or 2, without the translation.
    Vector3 axis(int index) const;
};

} // namespace platform::kits
