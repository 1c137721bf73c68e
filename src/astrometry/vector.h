#pragma once

namespace sx::astro {

// A position (astronomical units) or a velocity (astronomical units per day), on the
// mean equator and equinox of J2000.0 unless its name says otherwise.
struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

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
