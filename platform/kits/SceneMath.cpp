#include "platform/kits/SceneMath.h"

#include <cmath>

namespace platform::kits {

double dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double length(const Vector3& vector) {
    return std::sqrt(dot(vector, vector));
}

Vector3 normalized(const Vector3& vector) {
    const double size = length(vector);
    return size > 0 && std::isfinite(size) ? vector * (1 / size) : Vector3{};
}

Transform3D Transform3D::fromParts(const Vector3& position, const Vector3& eulerAngles,
                                   const Vector3& scale) {
    const double cx = std::cos(eulerAngles.x), sx = std::sin(eulerAngles.x);
    const double cy = std::cos(eulerAngles.y), sy = std::sin(eulerAngles.y);
    const double cz = std::cos(eulerAngles.z), sz = std::sin(eulerAngles.z);
    // Rz * Ry * Rx, each column then scaled.
    const double r[3][3] = {{cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx},
                            {sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx},
                            {-sy, cy * sx, cy * cx}};
    Transform3D transform;
    const double scales[3] = {scale.x, scale.y, scale.z};
    const double moves[3] = {position.x, position.y, position.z};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            transform.rows[row][column] = r[row][column] * scales[column];
        }
        transform.rows[row][3] = moves[row];
    }
    return transform;
}

Transform3D Transform3D::operator*(const Transform3D& other) const {
    Transform3D product;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = column == 3 ? rows[row][3] : 0;
            for (int k = 0; k < 3; ++k) {
                sum += rows[row][k] * other.rows[k][column];
            }
            product.rows[row][column] = sum;
        }
    }
    return product;
}

Vector3 Transform3D::apply(const Vector3& point) const {
    const auto row = [&](int index) {
        return rows[index][0] * point.x + rows[index][1] * point.y + rows[index][2] * point.z +
               rows[index][3];
    };
    return {row(0), row(1), row(2)};
}

Vector3 Transform3D::axis(int index) const {
    return {rows[0][index], rows[1][index], rows[2][index]};
}

} // namespace platform::kits
