/*
 * Builds, multiplies and inverts 4x4 float matrices. The free functions write their result into
 * out and return it, so calls can be nested. The inverse is put together from 3x3 minors, which
 * the determinant uses as well.
 */
#include "qvxmath/Mat4.h"

#include <cassert>
#include <cmath>

namespace qvxmath {

Mat4::Mat4() {
  for (float& e : m) e = 0.0f;
}

Mat4::Mat4(float m00, float m01, float m02, float m03,  //
           float m10, float m11, float m12, float m13,  //
           float m20, float m21, float m22, float m23,  //
           float m30, float m31, float m32, float m33)
    : m{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33} {}

Mat4::Mat4(const Mat4& o) {
  for (int i = 0; i < 16; ++i) m[i] = o.m[i];
}

Mat4& Mat4::operator=(const Mat4& o) {
  for (int i = 0; i < 16; ++i) m[i] = o.m[i];
  return *this;
}

Mat4 Mat4::operator*(const Mat4& other) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * other(k, col);
      r(row, col) = sum;
    }
  }
  return r;
}

Mat4& Mat4::operator*=(const Mat4& other) {
  // The product is complete in r before *this changes, so m *= m works.
  const Mat4 r = *this * other;
  *this = r;
  return *this;
}

Mat4& Mat4Identity(Mat4& out) {
  // Elements 0, 5, 10 and 15 form the diagonal, hence the test on i % 5.
  for (int i = 0; i < 16; ++i) out.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  return out;
}

Mat4& Mat4RotationY(Mat4& out, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  out = Mat4(c, 0.0f, s, 0.0f,        //
             0.0f, 1.0f, 0.0f, 0.0f,  //
             -s, 0.0f, c, 0.0f,       //
             0.0f, 0.0f, 0.0f, 1.0f);
  return out;
}

Mat4& Mat4Multiply(Mat4& out, const Mat4& a, const Mat4& b) {
  out = a * b;
  return out;
}

// Rows and columns are numbered 1 to 4 here while m(row, col) counts from 0, hence each - 1.
float Mat4Minor3(const Mat4& m, int r1, int r2, int r3, int c1, int c2, int c3) {
  assert(r1 >= 1 && r1 <= 4 && r2 >= 1 && r2 <= 4 && r3 >= 1 && r3 <= 4);
  assert(c1 >= 1 && c1 <= 4 && c2 >= 1 && c2 <= 4 && c3 >= 1 && c3 <= 4);
  const float a11 = m(r1 - 1, c1 - 1), a12 = m(r1 - 1, c2 - 1), a13 = m(r1 - 1, c3 - 1);
  const float a21 = m(r2 - 1, c1 - 1), a22 = m(r2 - 1, c2 - 1), a23 = m(r2 - 1, c3 - 1);
  const float a31 = m(r3 - 1, c1 - 1), a32 = m(r3 - 1, c2 - 1), a33 = m(r3 - 1, c3 - 1);
  return a11 * a22 * a33 + a12 * a23 * a31 + a13 * a21 * a32 - a13 * a22 * a31 - a12 * a21 * a33 - a11 * a23 * a32;
}

// Expands down the first column: each term drops one row, and the signs alternate.
float Mat4Determinant(const Mat4& m) {
  return m(0, 0) * Mat4Minor3(m, 2, 3, 4, 2, 3, 4) - m(1, 0) * Mat4Minor3(m, 1, 3, 4, 2, 3, 4) +
         m(2, 0) * Mat4Minor3(m, 1, 2, 4, 2, 3, 4) - m(3, 0) * Mat4Minor3(m, 1, 2, 3, 2, 3, 4);
}

Mat4& Mat4Inverse(Mat4& out, const Mat4& m, float det) {
  const Mat4 src = m;  // out may be m
  out = Mat4();
  // A det of 0 asks for the determinant to be computed here; another value is used as given, so it
  // must belong to m. If it is still 0 there is no inverse and out becomes the identity.
  if (det == 0.0f) det = Mat4Determinant(src);
  if (det == 0.0f) return Mat4Identity(out);

  // The indices 1..4 that remain once one is taken out.
  auto others = [](int skip, int rest[3]) {
    int n = 0;
    for (int k = 1; k <= 4; ++k)
      if (k != skip) rest[n++] = k;
  };
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      int rows[3];
      int cols[3];
      // Dropping row j and column i, the reverse of the target position, transposes the cofactors.
      // For out(0, 1), i is 1 and j is 2: rows 1, 3, 4, columns 2, 3, 4, sign -1.
      others(j, rows);
      others(i, cols);
      const float minor = Mat4Minor3(src, rows[0], rows[1], rows[2], cols[0], cols[1], cols[2]);
      const float sign = ((i + j) % 2 == 0) ? 1.0f : -1.0f;
      out(i - 1, j - 1) = sign * minor / det;
    }
  }
  return out;
}

}  // namespace qvxmath
