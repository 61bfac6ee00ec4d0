#include "engine/core/Math.h"

namespace engine {

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    r.t = Apply(o.t);
    return r;
}

Affine Affine::Inverse() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Affine r;
    if (std::fabs(det) < 1e-12f) {
        // A zero scale collapses the space; there is no inverse, so keep points where they are.
        r.t = -t;
        return r;
    }
    const float inv = 1.0f / det;
    r.m[0][0] = A * inv;
    r.m[0][1] = -(b * i - c * h) * inv;
    r.m[0][2] = (b * f - c * e) * inv;
    r.m[1][0] = B * inv;
    r.m[1][1] = (a * i - c * g) * inv;
    r.m[1][2] = -(a * f - c * d) * inv;
    r.m[2][0] = C * inv;
    r.m[2][1] = -(a * h - b * g) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
    r.t = -r.ApplyVector(t);
    return r;
}

namespace {

// Most objects turn about one axis or none: the other two angles are zero, whose sine (the zero
// itself, sign and all) and cosine (1) need no call.
void SinCosDeg(float deg, float& sine, float& cosine) {
    const float rad = deg * kDeg2Rad;
    if (rad == 0) {
        sine = rad;
        cosine = 1;
        return;
    }
    cosine = std::cos(rad);
    sine = std::sin(rad);
}

}  // namespace

Affine Affine::TRS(Vector3 pos, Vector3 eulerDeg, Vector3 scale) {
    float cx, sx, cy, sy, cz, sz;
    SinCosDeg(eulerDeg.x, sx, cx);
    SinCosDeg(eulerDeg.y, sy, cy);
    SinCosDeg(eulerDeg.z, sz, cz);
    // R = Ry * Rx * Rz: roll about z first, then pitch about x, then yaw about y.
    const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Affine a;
    a.m[0][0] = r00 * scale.x; a.m[0][1] = r01 * scale.y; a.m[0][2] = r02 * scale.z;
    a.m[1][0] = r10 * scale.x; a.m[1][1] = r11 * scale.y; a.m[1][2] = r12 * scale.z;
    a.m[2][0] = r20 * scale.x; a.m[2][1] = r21 * scale.y; a.m[2][2] = r22 * scale.z;
    a.t = pos;
    return a;
}

}  // namespace engine
