// The point-set mesh transform: exact control points, identity and scaling fits, failures.
#include "OrvBasicLibs/OrvZ/OrvZMeshTransform3D.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void ExpectNear(const OrvZVector3& a, const OrvZVector3& b, double tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

const OrvZVector3 kOrigin{50, 1, -2};
const std::vector<OrvZVector3> kSources = {
    {60, 10, 5}, {40, -20, 8}, {55, 5, -30}, {70, 30, 40}, {30, -5, -10}, {52, 12, 3},
};
const std::vector<OrvZVector3> kProbes = {{50, 1, -2}, {65, 0, 0}, {45, -10, 20}, {80, 40, 40}, {10, 0, -50}};

OrvZVector3 Doubled(const OrvZVector3& p) {
  return {kOrigin.x + 2 * (p.x - kOrigin.x), kOrigin.y + 2 * (p.y - kOrigin.y), kOrigin.z + 2 * (p.z - kOrigin.z)};
}

TEST(OrvZMeshTransform3DTest, FewerThanThreePointsMapToThemselves) {
  OrvZMeshTransform3D mesh;
  const OrvZVector3 in{1, 2, 3};
  OrvZVector3 out;
  ASSERT_EQ(mesh.Transform(in, out), 0);
  ExpectNear(out, in, 0);
  // 1 or 2 points are refused and leave the (empty) transform as it was.
  EXPECT_EQ(mesh.SetPoints(kOrigin, kSources.data(), kSources.data(), 2), static_cast<int16_t>(0xffff));
  EXPECT_EQ(mesh.SetPoints(kOrigin, kSources.data(), kSources.data(), -1), static_cast<int16_t>(0xffff));
  EXPECT_EQ(mesh.SetPoints(kOrigin, nullptr, kSources.data(), 4), static_cast<int16_t>(0xffff));
  ASSERT_EQ(mesh.Transform(in, out), 0);
  ExpectNear(out, in, 0);
}

TEST(OrvZMeshTransform3DTest, SourcePointsMapExactlyToTheirDestinations) {
  std::vector<OrvZVector3> destinations;
  for (size_t i = 0; i < kSources.size(); ++i) {
    destinations.push_back({kSources[i].x + 3.0 * i, kSources[i].y - 1, kSources[i].z * 0.5});
  }
  OrvZMeshTransform3D mesh;
  ASSERT_EQ(mesh.SetPoints(kOrigin, kSources.data(), destinations.data(), static_cast<int32_t>(kSources.size())), 0);
  for (size_t i = 0; i < kSources.size(); ++i) {
    OrvZVector3 out;
    ASSERT_EQ(mesh.Transform(kSources[i], out), 0);
    EXPECT_EQ(out.x, destinations[i].x);
    EXPECT_EQ(out.y, destinations[i].y);
    EXPECT_EQ(out.z, destinations[i].z);
  }
}

TEST(OrvZMeshTransform3DTest, IdentityPairsAndDoublingFitExactly) {
  OrvZMeshTransform3D identity;
  ASSERT_EQ(identity.SetPoints(kOrigin, kSources.data(), kSources.data(), static_cast<int32_t>(kSources.size())), 0);
  std::vector<OrvZVector3> doubled;
  for (const OrvZVector3& s : kSources) doubled.push_back(Doubled(s));
  OrvZMeshTransform3D scale;
  ASSERT_EQ(scale.SetPoints(kOrigin, kSources.data(), doubled.data(), static_cast<int32_t>(kSources.size())), 0);
  for (const OrvZVector3& p : kProbes) {
    OrvZVector3 out;
    ASSERT_EQ(identity.Transform(p, out), 0);
    ExpectNear(out, p, 1e-9);
    ASSERT_EQ(scale.Transform(p, out), 0);
    ExpectNear(out, Doubled(p), 1e-9);
  }
}

TEST(OrvZMeshTransform3DTest, SourcesInTheOriginsPlaneFailWithoutWritingOut) {
  std::vector<OrvZVector3> flat;
  for (const OrvZVector3& s : kSources) flat.push_back({s.x, s.y, kOrigin.z});
  OrvZMeshTransform3D mesh;
  ASSERT_EQ(mesh.SetPoints(kOrigin, flat.data(), flat.data(), static_cast<int32_t>(flat.size())), 0);
  OrvZVector3 out{7, 7, 7};
  EXPECT_EQ(mesh.Transform({61, 3, 4}, out), -10101);
  ExpectNear(out, {7, 7, 7}, 0);
}

TEST(OrvZMeshTransform3DTest, ZeroPointsEmptyTheTransform) {
  OrvZMeshTransform3D mesh;
  ASSERT_EQ(mesh.SetPoints(kOrigin, kSources.data(), kSources.data(), 3), 0);
  ASSERT_EQ(mesh.SetPoints(kOrigin, nullptr, nullptr, 0), 0);
  EXPECT_EQ(mesh.Sources.m_lCount, 0);
  EXPECT_EQ(mesh.Origin.x, 0);
  const OrvZVector3 in{1, 2, 3};
  OrvZVector3 out;
  ASSERT_EQ(mesh.Transform(in, out), 0);
  ExpectNear(out, in, 0);
}

}  // namespace
