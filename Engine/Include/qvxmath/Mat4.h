#pragma once
// 4 x 4 float matrix in row order, for row vectors: a point p is transformed
// as p * M, so translations sit in the last row and a product A * B applies
// A first. Element (r, c), counted from 0, is m[4 * r + c].

#pragma GCC visibility push(default)

namespace qvxmath {

class Mat4 {
 public:
  // All sixteen elements 0.
  Mat4();
  // The sixteen values in row order.
  Mat4(float m00, float m01, float m02, float m03,  //
       float m10, float m11, float m12, float m13,  //
       float m20, float m21, float m22, float m23,  //
       float m30, float m31, float m32, float m33);
  Mat4(const Mat4& o);
  Mat4& operator=(const Mat4& o);

  float& operator()(int r, int c) { return m[4 * r + c]; }
  float operator()(int r, int c) const { return m[4 * r + c]; }

  // this x other.
  Mat4 operator*(const Mat4& other) const;
  // this := this x other; other may be this matrix itself.
  Mat4& operator*=(const Mat4& other);

  float m[16];
};

// 1 on the diagonal, 0 elsewhere.
Mat4& Mat4Identity(Mat4& out);

// Rotation about the vertical axis by angle radians: rows (c, 0, s, 0),
// (0, 1, 0, 0), (-s, 0, c, 0), (0, 0, 0, 1). It builds the matrix; turning
// a point is Vec3TransformCoord's job.
Mat4& Mat4RotationY(Mat4& out, float angle);

// out = a x b. Safe when out is a or b.
Mat4& Mat4Multiply(Mat4& out, const Mat4& a, const Mat4& b);

// Determinant of the 3 x 3 matrix whose element (i, j) is m(r_i, c_j); the
// six indices count from 1.
float Mat4Minor3(const Mat4& m, int r1, int r2, int r3, int c1, int c2, int c3);

// Expansion along the first column.
float Mat4Determinant(const Mat4& m);

// The inverse of m. det 0 means "not known": it is computed. A nonzero det is
// trusted as given, so a caller that knows it saves the work (and a wrong one
// scales the result). A singular matrix inverts to the identity. Safe when out
// is m.
Mat4& Mat4Inverse(Mat4& out, const Mat4& m, float det = 0.0f);

}  // namespace qvxmath

#pragma GCC visibility pop
