#include "OrvBasicLibs/OrvZ/OrvZLensProfile.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

namespace {

using Elm = OrvZLensProfileDataDistortion::OrvZLensProfileDataDistortionElm;

Elm MakeElm(int32_t model, double focal, std::initializer_list<double> coefficients) {
  Elm elm;
  elm.Model = model;
  elm.FocalLength = focal;
  elm.Coefficients.Create(static_cast<int32_t>(coefficients.size()));
  int32_t i = 0;
  for (double c : coefficients) elm.Coefficients.m_pData[i++] = c;
  return elm;
}

void Fill(OrvZLensProfile& profile) {
  profile.Maker = "Maker";
  profile.LensName.Text = "50mm F1.8";
  profile.LensMount = "Mount";
  profile.CropFactor = 1.5;
  profile.Distortion.DefaultDistModel = 2;
  profile.Distortion.Elements[2].AddTail(MakeElm(2, 24.0, {-0.012}));
  profile.Distortion.Elements[2].AddTail(MakeElm(2, 70.0, {0.004}));
  profile.Distortion.Elements[3].AddTail(MakeElm(3, 50.0, {0.1, 20.0}));
}

struct Change {
  const char* what;
  void (*change)(OrvZLensProfile&);
  bool equal;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

const Change kChanges[] = {
    {"nothing", [](OrvZLensProfile&) {}, true},
    {"maker", [](OrvZLensProfile& p) { p.Maker = "Other"; }, false},
    {"lens name", [](OrvZLensProfile& p) { p.LensName.Text = "50mm F1.4"; }, false},
    {"lens name tokens only", [](OrvZLensProfile& p) { p.LensName.Tokenized = 1; }, true},
    {"mount", [](OrvZLensProfile& p) { p.LensMount = ""; }, false},
    {"crop factor", [](OrvZLensProfile& p) { p.CropFactor = 1.5000000001; }, false},
    {"aspect ratio", [](OrvZLensProfile& p) { p.AspectRatio = 1.3333; }, false},
    {"centre by 1e-12", [](OrvZLensProfile& p) { p.Center.x = 0.5 + 1e-12; }, true},
    {"centre by 1e-9", [](OrvZLensProfile& p) { p.Center.x = 0.5 + 1e-9; }, false},
    {"default model", [](OrvZLensProfile& p) { p.Distortion.DefaultDistModel = 3; }, false},
    {"focal length 50.000001", [](OrvZLensProfile& p) { p.Distortion.Elements[3].GetAt(0)->FocalLength = 50.000001; },
     false},
    {"small coefficient by 5e-11",
     [](OrvZLensProfile& p) { p.Distortion.Elements[2].GetAt(0)->Coefficients.m_pData[0] += 5e-11; }, true},
    {"small coefficient by 5e-10",
     [](OrvZLensProfile& p) { p.Distortion.Elements[2].GetAt(0)->Coefficients.m_pData[0] += 5e-10; }, false},
    {"large coefficient by 1e-9 (relative 5e-11)",
     [](OrvZLensProfile& p) { p.Distortion.Elements[3].GetAt(0)->Coefficients.m_pData[1] += 1e-9; }, true},
    {"large coefficient by 1e-8",
     [](OrvZLensProfile& p) { p.Distortion.Elements[3].GetAt(0)->Coefficients.m_pData[1] += 1e-8; }, false},
    {"coefficient count", [](OrvZLensProfile& p) { p.Distortion.Elements[3].GetAt(0)->Coefficients.m_lUsedCount = 1; },
     false},
    {"element count", [](OrvZLensProfile& p) { p.Distortion.Elements[2].RemoveHead(); }, false},
    {"element model", [](OrvZLensProfile& p) { p.Distortion.Elements[2].GetAt(1)->Model = 1; }, false},
};

class OrvZLensProfileEqualTest : public ::testing::TestWithParam<Change> {};

}  // namespace

TEST(OrvZLensProfileTest, StartsWithTheValuesBeforeReading) {
  const OrvZLensProfile p;
  EXPECT_TRUE(p.Maker.IsEmpty());
  EXPECT_TRUE(p.LensName.Text.IsEmpty());
  EXPECT_EQ(p.LensName.Tokens.GetCount(), 0);
  EXPECT_EQ(p.LensName.Tokenized, 0);
  EXPECT_EQ(p.CropFactor, 1.0);
  EXPECT_EQ(p.AspectRatio, 1.5);
  EXPECT_EQ(p.Center.x, 0.5);
  EXPECT_EQ(p.Center.y, 0.5);
  EXPECT_EQ(p.Distortion.DefaultDistModel, -1);
  for (const auto& list : p.Distortion.Elements) EXPECT_EQ(list.GetCount(), 0);
}

TEST_P(OrvZLensProfileEqualTest, ComparesEveryPart) {
  OrvZLensProfile a;
  OrvZLensProfile b;
  Fill(a);
  Fill(b);
  GetParam().change(b);
  EXPECT_EQ(a.IsEqual(b), GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZLensProfileEqualTest, ::testing::ValuesIn(kChanges));

TEST(OrvZLensProfileTest, CopiedElementsOwnTheirCoefficients) {
  OrvZLensProfile a;
  Fill(a);
  OrvZLensProfileDataDistortion copy = a.Distortion;
  EXPECT_TRUE(copy.IsEqual(a.Distortion));
  copy.Elements[3].GetAt(0)->Coefficients.m_pData[0] = 9.0;
  EXPECT_EQ(a.Distortion.Elements[3].GetAt(0)->Coefficients.m_pData[0], 0.1);
}
