#pragma once

#include <cmath>

namespace sx::astro {

// A position (astronomical units) or a velocity (astronomical units per day), on the
// mean equator and equinox of J2000.0 unless its name says otherwise.
struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return Vector3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(const Vector3& a) { return Vector3{-a.x, -a.y, -a.z}; }
inline Vector3 operator*(double s, const Vector3& a) { return Vector3{s * a.x, s * a.y, s * a.z}; }
inline double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double length(const Vector3& a) { return std::sqrt(dot(a, a)); }
inline Vector3 cross(const Vector3& a, const Vector3& b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A rotation as nine elements named by the input component, then the output component:
// out.x = xx·x + yx·y + zx·z, out.y = xy·x + yy·y + zy·z, out.z = xz·x + yz·y + zz·z.
struct Rotation {
    double xx = 1.0, yx = 0.0, zx = 0.0;
    double xy = 0.0, yy = 1.0, zy = 0.0;
    double xz = 0.0, yz = 0.0, zz = 1.0;

    Vector3 apply(const Vector3& v) const {
        return Vector3{xx * v.x + yx * v.y + zx * v.z, xy * v.x + yy * v.y + zy * v.z,
                       xz * v.x + yz * v.y + zz * v.z};
    }
};

}  // namespace sx::astro
