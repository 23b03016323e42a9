// Vectors, matrices and rectangles.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "qvxmath/Math.h"

using qvxmath::Mat4;
using qvxmath::Rect2;
using qvxmath::Vec3;
using qvxmath::Vec4;

namespace {

// Compares element by element, so a failure names the row and column. A tolerance of 0 asks for
// equal values.
void ExpectMatNear(const Mat4& expected, const Mat4& actual, float tol) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(expected(r, c), actual(r, c), tol) << "element (" << r << ", " << c << ")";
}

Mat4 Identity() {
  Mat4 m;
  return qvxmath::Mat4Identity(m);
}

// A matrix with a rotation, a scale and a translation: determinant 2.
const Mat4 kDet2(0.0f, 2.0f, 0.0f, 0.0f,   //
                 -1.0f, 0.0f, 0.0f, 0.0f,  //
                 0.0f, 0.0f, 1.0f, 0.0f,   //
                 5.0f, -3.0f, 7.0f, 1.0f);

}  // namespace

// The zero vector has no direction and must come back as zero, not as the NaN of 0 / 0. The other
// rows are divided by their length, for example (3, 0, 4) / 5 = (0.6, 0, 0.8).
TEST(MathVec3, NormalizeTable) {
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{3, 0, 4}, {0.6f, 0, 0.8f}},
      {{0, -2, 0}, {0, -1, 0}},
      {{1, 1, 1}, {0.57735026f, 0.57735026f, 0.57735026f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    Vec3 v = c.in;
    Vec3& ret = v.Normalize();
    // The call works in place and returns the same object, so it can be chained.
    EXPECT_EQ(&ret, &v);
    EXPECT_NEAR(c.out.x, v.x, 1e-6f);
    EXPECT_NEAR(c.out.y, v.y, 1e-6f);
    EXPECT_NEAR(c.out.z, v.z, 1e-6f);
  }
}

// Compared without tolerance: normalizing a vector of length 1 may not add even a rounding error.
TEST(MathVec3, UnitVectorIsLeftExactlyAsItIs) {
  Vec3 v(1, 0, 0);
  v.Normalize();
  EXPECT_EQ(1.0f, v.x);
  EXPECT_EQ(0.0f, v.y);
  EXPECT_EQ(0.0f, v.z);
  EXPECT_EQ(1.0f, Vec3(0, 0, -1).Length());
}

TEST(MathVec3, VectorTooShortToMeasureStaysFinite) {
  Vec3 v(1e-30f, 0, 0);  // its squared length underflows to 0
  // Dividing by that zero length would give infinity. The test asks just for a finite result and
  // leaves its value open.
  v.Normalize();
  EXPECT_TRUE(std::isfinite(v.x));
}

TEST(MathVec3, LengthAndArithmetic) {
  const Vec3 a(3, 0, 4);
  EXPECT_FLOAT_EQ(25.0f, a.LengthSquared());
  EXPECT_FLOAT_EQ(5.0f, a.Length());
  // By component: 3 + 1 - 0 = 4, 0 + 2 - 0 = 2 and 4 + 3 - 2 = 5. The scaling binds tighter than
  // the subtraction.
  const Vec3 s = a + Vec3(1, 2, 3) - Vec3(0, 0, 1) * 2.0f;
  EXPECT_FLOAT_EQ(4.0f, s.x);
  EXPECT_FLOAT_EQ(2.0f, s.y);
  EXPECT_FLOAT_EQ(5.0f, s.z);
  EXPECT_FLOAT_EQ(3.0f * 1 + 4.0f * 3, qvxmath::Vec3Dot(a, Vec3(1, 2, 3)));
}

TEST(MathVec3, CrossFollowsTheRightHand) {
  Vec3 out;
  // x cross y gives +z. Swapped operands would give -z, so this fixes the order of the arguments.
  Vec3& ret = qvxmath::Vec3Cross(out, Vec3(1, 0, 0), Vec3(0, 1, 0));
  EXPECT_EQ(&ret, &out);
  EXPECT_EQ(0.0f, out.x);
  EXPECT_EQ(0.0f, out.y);
  EXPECT_EQ(1.0f, out.z);

  // Worked out: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
  qvxmath::Vec3Cross(out, Vec3(1, 2, 3), Vec3(4, 5, 6));
  EXPECT_FLOAT_EQ(-3.0f, out.x);
  EXPECT_FLOAT_EQ(6.0f, out.y);
  EXPECT_FLOAT_EQ(-3.0f, out.z);

  // Into one of its inputs: still the cross product.
  Vec3 a(1, 2, 3);
  // The result must be complete before it is stored. If x were written first, y would be computed
  // from the new x as 3*4 - (-3)*6 = 30 instead of 6.
  qvxmath::Vec3Cross(a, a, Vec3(4, 5, 6));
  EXPECT_FLOAT_EQ(-3.0f, a.x);
  EXPECT_FLOAT_EQ(6.0f, a.y);
  EXPECT_FLOAT_EQ(-3.0f, a.z);
}

// A default matrix is filled with zeros, not the identity. The sixteen arguments go row by row, so
// element (r, c) is argument 4r + c.
TEST(MathMat4, ConstructionAndElementOrder) {
  const Mat4 zero;
  for (float e : zero.m) EXPECT_EQ(0.0f, e);

  const Mat4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(static_cast<float>(4 * r + c), m(r, c));

  Mat4 copy(m);
  Mat4 assigned;
  Mat4& ret = (assigned = m);
  EXPECT_EQ(&ret, &assigned);
  ExpectMatNear(m, copy, 0.0f);
  ExpectMatNear(m, assigned, 0.0f);
}

TEST(MathMat4, ProductIsRowsTimesColumns) {
  const Mat4 a(1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  const Mat4 b(1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  // a x b: row 0 of a is (1, 2, 0, 0), so (0, 0) = 1 + 2 * 3 = 7.
  const Mat4 ab = a * b;
  EXPECT_EQ(7.0f, ab(0, 0));
  EXPECT_EQ(2.0f, ab(0, 1));
  EXPECT_EQ(3.0f, ab(1, 0));
  // The product depends on the order: b * a has 1 at (0, 0), and 3 * 2 + 1 * 1 = 7 at (1, 1).
  const Mat4 ba = b * a;
  EXPECT_EQ(1.0f, ba(0, 0));
  EXPECT_EQ(7.0f, ba(1, 1));

  Mat4 out;
  qvxmath::Mat4Multiply(out, a, b);
  ExpectMatNear(ab, out, 0.0f);

  // *= with itself squares the matrix.
  Mat4 sq = a;
  // Both operands and the target are the same object here, so writing elements while still reading
  // them would spoil the later sums. Element (0, 1) is 1*2 + 2*1 = 4.
  sq *= sq;
  ExpectMatNear(a * a, sq, 0.0f);
  EXPECT_EQ(4.0f, sq(0, 1));
}

// The angle is in radians. Angle 0 must give the identity with no tolerance.
TEST(MathMat4, RotationY) {
  Mat4 r;
  qvxmath::Mat4RotationY(r, 0.0f);
  ExpectMatNear(Identity(), r, 0.0f);

  // A quarter turn takes the x axis to +z, because a row vector (1, 0, 0, 0) picks out row 0,
  // which is (cos, 0, sin, 0). The tolerance covers the cosine of a rounded pi / 2, which is not
  // exactly 0.
  qvxmath::Mat4RotationY(r, std::numbers::pi_v<float> / 2.0f);
  Vec4 v;
  qvxmath::Vec4Transform(v, Vec4(1, 0, 0, 0), r);
  EXPECT_NEAR(0.0f, v.x, 1e-6f);
  EXPECT_NEAR(0.0f, v.y, 1e-6f);
  EXPECT_NEAR(1.0f, v.z, 1e-6f);
  EXPECT_NEAR(0.0f, v.w, 1e-6f);

  const float a = 0.3f;
  qvxmath::Mat4RotationY(r, a);
  // The sine is positive at (0, 2) and negative at (2, 0). Swapping the two signs would turn the
  // other way.
  EXPECT_FLOAT_EQ(std::cos(a), r(0, 0));
  EXPECT_FLOAT_EQ(std::sin(a), r(0, 2));
  EXPECT_FLOAT_EQ(-std::sin(a), r(2, 0));
  EXPECT_FLOAT_EQ(std::cos(a), r(2, 2));
  EXPECT_EQ(1.0f, r(1, 1));
  EXPECT_EQ(1.0f, r(3, 3));
}

TEST(MathMat4, TransformPointAndDirection) {
  Vec3 p;
  qvxmath::Vec3TransformCoord(p, Vec3(1, 2, 3), kDet2);
  // Row vector times the matrix: x' = -y + 5, y' = 2x - 3, z' = z + 7.
  EXPECT_FLOAT_EQ(3.0f, p.x);
  EXPECT_FLOAT_EQ(-1.0f, p.y);
  EXPECT_FLOAT_EQ(10.0f, p.z);

  Vec3 d(1, 2, 3);
  // A direction ignores the translation row: (1, 2, 3) gives (-2, 2, 3), without the 5, -3 and 7 a
  // point gets. Input and output are the same vector, so the old x must still be at hand when y is
  // computed.
  qvxmath::Vec3TransformNormal(d, d, kDet2);
  EXPECT_FLOAT_EQ(-2.0f, d.x);
  EXPECT_FLOAT_EQ(2.0f, d.y);
  EXPECT_FLOAT_EQ(3.0f, d.z);

  // A projective w is divided out.
  const Mat4 halve(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2);
  // The 2 in the last corner makes w = 2, so (2, 4, 6) ends as (1, 2, 3).
  qvxmath::Vec3TransformCoord(p, Vec3(2, 4, 6), halve);
  EXPECT_FLOAT_EQ(1.0f, p.x);
  EXPECT_FLOAT_EQ(2.0f, p.y);
  EXPECT_FLOAT_EQ(3.0f, p.z);
}

TEST(MathMat4, MinorAndDeterminant) {
  const Mat4 m(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5);
  EXPECT_FLOAT_EQ(120.0f, qvxmath::Mat4Determinant(m));
  // The indices count from 1, rows first and then columns. Rows and columns 2, 3, 4 leave 3 * 4 *
  // 5 = 60.
  EXPECT_FLOAT_EQ(60.0f, qvxmath::Mat4Minor3(m, 2, 3, 4, 2, 3, 4));
  EXPECT_FLOAT_EQ(2.0f * 4 * 5, qvxmath::Mat4Minor3(m, 1, 3, 4, 1, 3, 4));
  EXPECT_FLOAT_EQ(2.0f, qvxmath::Mat4Determinant(kDet2));

  // Row order of the minor's indices matters: swapped rows flip its sign.
  const Mat4 g(1, 2, 3, 0, 0, 1, 4, 0, 5, 6, 0, 0, 0, 0, 0, 1);
  // The upper 3 x 3 block gives 1*(0 - 24) - 2*(0 - 20) + 3*(0 - 5) = 1. The last row and column
  // are those of the identity, so the full determinant below is 1 as well.
  EXPECT_FLOAT_EQ(1.0f, qvxmath::Mat4Minor3(g, 1, 2, 3, 1, 2, 3));
  EXPECT_FLOAT_EQ(-1.0f, qvxmath::Mat4Minor3(g, 2, 1, 3, 1, 2, 3));
  EXPECT_FLOAT_EQ(1.0f, qvxmath::Mat4Determinant(g));
}

// The third argument of Mat4Inverse is a determinant the caller already knows, and 0 asks for it
// to be computed. A nonzero value is believed without a check: passing 4 for a matrix whose
// determinant is 2 gives half the true inverse. A matrix with no inverse yields the identity.
TEST(MathMat4, InverseTable) {
  const Mat4 singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);  // row 1 = 2 x row 0
  Mat4 trueInverse;
  {
    // kDet2's inverse worked by hand: undo the translation, then the
    // rotation-and-scale block.
    trueInverse = Mat4(0, -1, 0, 0,    //
                       0.5f, 0, 0, 0,  //
                       0, 0, 1, 0,     //
                       1.5f, 5, -7, 1);
  }
  Mat4 halfInverse = trueInverse;
  for (float& e : halfInverse.m) e *= 0.5f;

  struct Case {
    const char* what;
    Mat4 m;
    float det;
    Mat4 expected;
  };
  const Case cases[] = {
      {"singular gives the identity", singular, 0.0f, Identity()},
      {"zero matrix gives the identity", Mat4(), 0.0f, Identity()},
      {"det 2, computed", kDet2, 0.0f, trueInverse},
      {"det 2, given right", kDet2, 2.0f, trueInverse},
      {"wrong det used as given", kDet2, 4.0f, halfInverse},
      {"identity", Identity(), 0.0f, Identity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled with nines so that an element the call fails to write shows up in the compare.
    Mat4 out(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    Mat4& ret = qvxmath::Mat4Inverse(out, c.m, c.det);
    EXPECT_EQ(&ret, &out);
    ExpectMatNear(c.expected, out, 1e-6f);
  }

  // The inverse really undoes the matrix, also when written over its input.
  Mat4 inv;
  qvxmath::Mat4Inverse(inv, kDet2, 0.0f);
  ExpectMatNear(Identity(), kDet2 * inv, 1e-6f);
  Mat4 self = kDet2;
  // Each element of an inverse depends on many elements of the source, so the source may not be
  // overwritten before the last one is computed.
  qvxmath::Mat4Inverse(self, self, 0.0f);
  ExpectMatNear(trueInverse, self, 1e-6f);
}

// Width and height are the absolute distances between the corners, so swapped corners still give a
// positive size: 5 and 1 give a height of 4. The corners need not be in order, and both scales
// start at 1.
TEST(MathRect2, SizeFollowsTheCorners) {
  struct Case {
    float l, t, r, b, w, h;
  };
  const Case cases[] = {
      {-16, -16, 16, 16, 32, 32},
      {16, 16, -16, -16, 32, 32},
      {0, 0, 0, 0, 0, 0},
      {-3, 5, 7, 1, 10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.l << " " << c.t << " " << c.r << " " << c.b);
    const Rect2 rc(c.l, c.t, c.r, c.b);
    EXPECT_EQ(c.w, rc.width);
    EXPECT_EQ(c.h, rc.height);
    EXPECT_EQ(1.0f, rc.scaleX);
    EXPECT_EQ(1.0f, rc.scaleY);
  }
}

TEST(MathRect2, AssignCarriesScalesAndDerivesSize) {
  Rect2 src(1, 2, 5, 10);
  src.scaleX = 0.5f;
  src.scaleY = 2.0f;
  src.width = 999.0f;  // a stale size is not copied
  Rect2 dst;
  // The size is worked out again from the corners, 5 - 1 = 4 and 10 - 2 = 8, while the scales are
  // taken over as they are.
  Rect2& ret = dst.Assign(src);
  EXPECT_EQ(&ret, &dst);
  EXPECT_EQ(1.0f, dst.left);
  EXPECT_EQ(10.0f, dst.bottom);
  EXPECT_EQ(4.0f, dst.width);
  EXPECT_EQ(8.0f, dst.height);
  EXPECT_EQ(0.5f, dst.scaleX);
  EXPECT_EQ(2.0f, dst.scaleY);
}
