/*
 * Reduces volume integrals to integrals over the faces and those to sums along the triangle edges,
 * by the divergence theorem and Green's theorem. projectionIntegrals handles the edges of one
 * projected face, and surfaceIntegrals lifts its results back onto the face and adds up the faces.
 * computeMassProperties takes away the space that shells share before it divides by the volume.
 * The sums are kept in double and narrowed to float only for the result.
 */
#include "world/mass_properties.h"

#include <cmath>

#include "world/shell_overlap.h"

namespace karvossa {

namespace {

struct Vector3d {
  double v[3] = {0, 0, 0};
  double& operator[](int i) { return v[i]; }
  double operator[](int i) const { return v[i]; }
};

// Integrals of 1, a, a^2, ... over the face projected on the (a, b) plane.
struct ProjectionIntegrals {
  // The letters after p name the integrand: paab is the integral of a^2 b. p1 is the signed area,
  // positive for corners that run counter-clockwise in (a, b).
  double p1 = 0, pa = 0, pb = 0, paa = 0, pab = 0, pbb = 0, paaa = 0, paab = 0, pabb = 0, pbbb = 0;
};

// Each edge adds its closed-form share, and the common divisors follow after the loop. For the
// triangle (0, 0), (1, 0), (0, 1) only the second edge adds to p1, with db = 1 and c1 = 1, which
// gives the area 1/2.
ProjectionIntegrals projectionIntegrals(const Vector3d (&corners)[3], int a, int b) {
  ProjectionIntegrals p;
  for (int i = 0; i < 3; ++i) {
    const double a0 = corners[i][a], b0 = corners[i][b];
    const double a1 = corners[(i + 1) % 3][a], b1 = corners[(i + 1) % 3][b];
    const double da = a1 - a0, db = b1 - b0;
    const double a02 = a0 * a0, a03 = a02 * a0, a04 = a03 * a0;
    const double b02 = b0 * b0, b03 = b02 * b0, b04 = b03 * b0;
    const double a12 = a1 * a1, a13 = a12 * a1;
    const double b12 = b1 * b1, b13 = b12 * b1;
    const double c1 = a1 + a0;
    const double ca = a1 * c1 + a02, caa = a1 * ca + a03, caaa = a1 * caa + a04;
    const double cb = b1 * (b1 + b0) + b02, cbb = b1 * cb + b03, cbbb = b1 * cbb + b04;
    const double cab = 3 * a12 + 2 * a1 * a0 + a02, kab = a12 + 2 * a1 * a0 + 3 * a02;
    const double caab = a0 * cab + 4 * a13, kaab = a1 * kab + 4 * a03;
    const double cabb = 4 * b13 + 3 * b12 * b0 + 2 * b1 * b02 + b03;
    const double kabb = b13 + 2 * b12 * b0 + 3 * b1 * b02 + 4 * b03;
    p.p1 += db * c1;
    p.pa += db * ca;
    p.paa += db * caa;
    p.paaa += db * caaa;
    p.pb += da * cb;
    p.pbb += da * cbb;
    p.pbbb += da * cbbb;
    p.pab += db * (b1 * cab + b0 * kab);
    p.paab += db * (b1 * caab + b0 * kaab);
    p.pabb += da * (a1 * cabb + a0 * kabb);
  }
  p.p1 /= 2;
  p.pa /= 6;
  p.paa /= 12;
  p.paaa /= 20;
  // Sums built on da take a negative divisor: around a counter-clockwise outline the integral of a
  // db is the area, that of b da its negative.
  p.pb /= -6;
  p.pbb /= -12;
  p.pbbb /= -20;
  p.pab /= 24;
  p.paab /= 60;
  p.pabb /= -60;
  return p;
}

// The surface integrals of every face: over overlapping shells they count the shared space once per shell.
VolumeIntegrals surfaceIntegrals(const Vector3* vertices, uint32_t triangleCount) {
  double t0 = 0;
  Vector3d t1, t2, tp;
  for (uint32_t t = 0; t < triangleCount; ++t) {
    const Vector3 p0 = vertices[3 * t], p1 = vertices[3 * t + 1], p2 = vertices[3 * t + 2];
    Vector3 unitNormal = cross(p1 - p0, p2 - p0);
    const float normalLength = length(unitNormal);
    unitNormal = normalLength < 0.000001f ? Vector3(0, 1, 0) : unitNormal / normalLength;
    const Vector3d n{{unitNormal.x, unitNormal.y, unitNormal.z}};

    const double nx = std::fabs(n[0]), ny = std::fabs(n[1]), nz = std::fabs(n[2]);
    // Projecting along the largest component keeps the division by n[c] well behaved: in a unit
    // vector that component is at least about 0.577.
    const int c = (nx > ny && nx > nz) ? 0 : (ny > nz ? 1 : 2);
    // The cyclic order keeps a, b, c right-handed, on which the sign of the projected area
    // depends.
    const int a = (c + 1) % 3;
    const int b = (a + 1) % 3;

    // Walked p2, p1, p0: against the normal, which points inward for a clockwise-wound closed mesh.
    const Vector3d corners[3] = {{{p2.x, p2.y, p2.z}}, {{p1.x, p1.y, p1.z}}, {{p0.x, p0.y, p0.z}}};
    // On the face's plane n . x + w = 0, so the integrals below replace c by -(na a + nb b + w) /
    // n[c].
    const double w = -(n[0] * p2.x + n[1] * p2.y + n[2] * p2.z);
    const ProjectionIntegrals p = projectionIntegrals(corners, a, b);

    const double k1 = 1 / n[c], k2 = k1 * k1, k3 = k2 * k1, k4 = k3 * k1;
    const double na = n[a], nb = n[b];
    const double fa = k1 * p.pa;
    const double fb = k1 * p.pb;
    const double fc = -k2 * (na * p.pa + nb * p.pb + w * p.p1);
    const double faa = k1 * p.paa;
    const double fbb = k1 * p.pbb;
    const double fcc =
        k3 * (na * na * p.paa + 2 * na * nb * p.pab + nb * nb * p.pbb + w * (2 * (na * p.pa + nb * p.pb) + w * p.p1));
    const double faaa = k1 * p.paaa;
    const double fbbb = k1 * p.pbbb;
    const double fccc =
        -k4 * (na * na * na * p.paaa + 3 * na * na * nb * p.paab + 3 * na * nb * nb * p.pabb + nb * nb * nb * p.pbbb +
               3 * w * (na * na * p.paa + 2 * na * nb * p.pab + nb * nb * p.pbb) +
               w * w * (3 * (na * p.pa + nb * p.pb) + w * p.p1));
    const double faab = k1 * p.paab;
    const double fbbc = -k2 * (na * p.pabb + nb * p.pbbb + w * p.pbb);
    const double fcca = k3 * (na * na * p.paaa + 2 * na * nb * p.paab + nb * nb * p.pabb +
                              w * (2 * (na * p.paa + nb * p.pab) + w * p.pa));

    // The volume is the flux of the field (x, 0, 0), so only the normal's x component counts, with
    // whichever of the three integrals belongs to axis 0. The reversed walk negates the f values,
    // which offsets the inward normal and makes the volume positive.
    t0 += n[0] * (a == 0 ? fa : (b == 0 ? fb : fc));
    t1[a] += na * faa;
    t1[b] += nb * fbb;
    t1[c] += n[c] * fcc;
    t2[a] += na * faaa;
    t2[b] += nb * fbbb;
    t2[c] += n[c] * fccc;
    tp[a] += na * faab;
    tp[b] += nb * fbbc;
    tp[c] += n[c] * fcca;
  }
  VolumeIntegrals out;
  out.t0 = t0;
  for (int i = 0; i < 3; ++i) {
    // The integral of x is the flux of x^2 / 2, that of x^2 the flux of x^3 / 3 and that of xy the
    // flux of x^2 y / 2, hence the divisors.
    out.t1[i] = t1[i] / 2;
    out.t2[i] = t2[i] / 3;
    out.tp[i] = tp[i] / 2;
  }
  return out;
}

}  // namespace

MassProperties computeMassProperties(const Vector3* vertices, uint32_t triangleCount) {
  VolumeIntegrals solid = surfaceIntegrals(vertices, triangleCount);
  const VolumeIntegrals overlap = shellOverlapIntegrals(vertices, triangleCount);
  // All the integrals are corrected, so that centre and inertia describe the same solid as the
  // volume: two shells of volume 8 that share 1 give 15.
  solid.t0 -= overlap.t0;
  for (int i = 0; i < 3; ++i) {
    solid.t1[i] -= overlap.t1[i];
    solid.t2[i] -= overlap.t2[i];
    solid.tp[i] -= overlap.tp[i];
  }
  const double t0 = solid.t0;
  const double *t1 = solid.t1, *t2 = solid.t2, *tp = solid.tp;

  MassProperties out;
  out.volume = static_cast<float>(t0);
  const double cx = t1[0] / t0, cy = t1[1] / t0, cz = t1[2] / t0;
  out.centre = Vector3(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz));
  // The moment about the origin for unit mass, moved to the centre by the parallel axis theorem.
  // For a cube from 0 to 2 on each axis, (32/3 + 32/3) / 8 - (1 + 1) = 2/3.
  const double jxx = (t2[1] + t2[2]) / t0 - (cy * cy + cz * cz);
  const double jyy = (t2[2] + t2[0]) / t0 - (cz * cz + cx * cx);
  const double jzz = (t2[0] + t2[1]) / t0 - (cx * cx + cy * cy);
  // Off-diagonal entries are negated products of inertia about the centre; the same cube gives 1 -
  // 8/8 = 0.
  const double jxy = cx * cy - tp[0] / t0;
  const double jyz = cy * cz - tp[1] / t0;
  const double jzx = cz * cx - tp[2] / t0;
  const auto f = [](double value) { return static_cast<float>(value); };
  out.inertia = Matrix3({f(jxx), f(jxy), f(jzx)}, {f(jxy), f(jyy), f(jyz)}, {f(jzx), f(jyz), f(jzz)});
  return out;
}

}  // namespace karvossa
