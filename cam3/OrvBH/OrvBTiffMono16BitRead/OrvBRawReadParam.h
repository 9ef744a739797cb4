// The RAW-reader parameter set: the complete, flat description of how one RAW image is read and
// developed. The develop-parameter side fills a set group by group through the setters; the develop
// manager keeps one as its current parameters, compares every new set with it (operator!=) to
// decide whether its stage chain must be rebuilt, assigns the new one, and reads the groups back
// through the getters; the older RAW reader fills its develop record from it.
//
// Why it is shaped as it is:
// - Everything is held by value, so sets live on the stack, as members and in arrays
//   (OrvZBuffer<OrvBRawReadParam>), and are copied member by member. Only the contents of the
//   object containers (lens profile, pixel copy, multi-image data) are shared, by reference count.
// - The manager compares and assigns on every parameter change, so the comparison allocates
//   nothing and Assign reuses the target's storage: tone tables keep their blocks, curves and
//   matrices are overwritten in place, and a colour-map list whose content key equals the target's
//   is not copied at all.
// - Most doubles compare with a relative tolerance of 1e-10 measured against one side, so the
//   comparison is not symmetric at the edge of the tolerance; a not-a-number in an exactly
//   compared double makes a set unequal to everything, itself included.
// - The multi-image container is the develop manager's run-time data: a copy never takes it over
//   and Assign leaves it alone, as it does the flag of the first partial-correction list.
//
// Members are public: the readers and the transfer from the develop parameters write groups that
// have no setter. The set takes no lock of its own; callers serialise access.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferC.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZColor3DTypeDefine.h"
#include "OrvBasicLibs/OrvZ/OrvZColorNonlinear.h"
#include "OrvBasicLibs/OrvZ/OrvZLensProfile.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZMatrixN.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZPCParam.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelCopyParam.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZPoint.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"
#include "OrvBasicLibs/OrvZ/OrvZStDeleterEx.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvE/OrvEImageTypeDefine.h"

#include <cstdint>

class OrvBRawReadParam : public OrvZObjContents, public OrvEImageTypeDefine, public OrvZColor3DTypeDefine {
 public:
  // Entries of each tone table.
  static constexpr int32_t TONE_TABLE_SIZE = 4088;
  // Second half of the content key of a colour-map element without points.
  static constexpr uint32_t EMPTY_MAP_ELEMENT_KEY = 0x4D415030u;

  // One 3D colour map element: a white point and pairs of colours (x, y, Y), source point i mapped
  // to destination point i. Its key is a hash of the content, made on demand (both halves 0: not
  // made yet).
  class MapDataElement {
   public:
    MapDataElement() = default;
    MapDataElement(const MapDataElement& other);
    MapDataElement& operator=(const MapDataElement& other);

    // x² + y² of the white point, and the white point of this minus that of `other`.
    double SquaredLength() const { return MapWB.x * MapWB.x + MapWB.y * MapWB.y; }
    _ORVZVECTOR2 Difference(const MapDataElement& other) const {
      return {MapWB.x - other.MapWB.x, MapWB.y - other.MapWB.y};
    }
    // The squared tolerance of the white-point comparison.
    static double SquaredTolerance() { return 1e-20; }

    // The content key, made first when it is not: the white point, then per point pair the source
    // x, y, Y and the destination x, y, Y (an element without source points gets a fixed key).
    const OrvZCacheManKey& GetKey() const;

    _ORVZVECTOR2 MapWB = {0.0, 0.0};
    OrvZBufferC<_ORVZVECTOR3> Src;
    OrvZBufferC<_ORVZVECTOR3> Dst;
    mutable OrvZCacheManKey Key;
  };

  // One 3D colour map: its elements and a content key made from theirs.
  class MapData {
   public:
    MapData() = default;
    MapData(const MapData& other);
    MapData& operator=(const MapData& other);

    // Both halves of every element's key, in element order; made on demand.
    const OrvZCacheManKey& GetKey() const;

    OrvZBufferC<MapDataElement> Elements;
    mutable OrvZCacheManKey Key;
  };

  // The colour maps of a set, with a content key made from the maps' keys. Equality compares the
  // contents (never the key); Assign copies only when the keys differ.
  class MapDataList : public OrvZListTemplate<MapData> {
   public:
    MapDataList() = default;
    MapDataList(const MapDataList& other);
    // A full copy: the maps and the key.
    MapDataList& operator=(const MapDataList& other);

    // Both halves of every map's key, in list order; made on demand.
    const OrvZCacheManKey& GetKey() const;
    // Rebuilds this list as a copy of `other` (CopyFrom, then the key) unless both content keys
    // (made first where needed) are equal in both halves.
    void Assign(const MapDataList& other);
    // Removes all maps and appends copies of the other's, each with its key.
    void CopyFrom(const MapDataList& other);
    // Empties the list and zeroes its key.
    void Reset();

    // Same number of maps; per map the same number of elements, white points within 1e-10 of this
    // side's and both colour buffers equal. A map that cannot be had is reported as a failed check
    // and skipped.
    bool operator==(const MapDataList& other) const;
    bool operator!=(const MapDataList& other) const { return !(*this == other); }

    mutable OrvZCacheManKey Key;
  };

  // A sensor range: low and high, a count, and pairs of values.
  struct _SensorRangeData {
    double Low = 0.0;
    double High = 0.0;
    int32_t Count = 0;
    OrvZBuffer<OrvZPoint> Pairs;
  };

  OrvBRawReadParam();
  // A set of its own, equal to `other` member for member, except that the multi-image container
  // starts empty and the first partial-correction list's flag keeps its default.
  OrvBRawReadParam(const OrvBRawReadParam& other);
  ~OrvBRawReadParam() override;

  // Copies `other` into this set in place (see the header comment); leaves the multi-image
  // container and the first partial-correction list's flag.
  void Assign(const OrvBRawReadParam& other);
  // Copies the noise part of the develop-method group only (not the method, the DC method, the
  // camera defaults or the develop mode).
  void CopyDevelopNRParam(const OrvBRawReadParam& other);

  bool operator==(const OrvBRawReadParam& other) const;
  bool operator!=(const OrvBRawReadParam& other) const { return !(*this == other); }

  // ---- accessors ---------------------------------------------------------------------------
  // Getters take one out-pointer per member (null: skipped) and answer the group's method; setters
  // take the method first, then the values (a null pointer leaves the member at the value the
  // setter gave it). Status results: 0 done, -1 (0xFFFF) refused or missing target.

  int16_t GetTMC(int32_t* dir, int32_t* fact, int32_t* factGb) const;
  int16_t SetTMC(int32_t method, const int32_t* dir, const int32_t* fact, const int32_t* factGb);

  int16_t GetShading(double* factor, OrvZCnvPolyLine* curve0, OrvZCnvPolyLine* curve1, OrvZCnvPolyLine* curve2,
                     double* angle, double* centerWidth, double* centerHeight, int32_t* centerTarget) const;
  int16_t SetShading(int32_t method, const double* factor, const OrvZCnvPolyLine* curve0, const OrvZCnvPolyLine* curve1,
                     const OrvZCnvPolyLine* curve2, const double* angle, const double* centerWidth,
                     const double* centerHeight, const int32_t* centerTarget);
  int16_t GetShadingApply(bool* apply) const;
  int16_t SetShadingApply(bool apply);

  int16_t GetDevelopMethod(int32_t* rdUseLevel, bool* colorDiffScale, int32_t* avgUseLevel, int32_t* developNRLevel,
                           int32_t* cromaLPFLevel, int32_t* bandNRLevel, int32_t* rapplicateRate, bool* cromaNRVTMode,
                           int32_t* developNR2Level, bool* cromaNRVer5Mode, int32_t* rpfLevel, int32_t* f66Version,
                           int32_t* nrMode, int32_t* skinBeautyLevel, int32_t* skinResolutionFact,
                           int32_t* addNoiseLevel, int32_t* addNoiseFineness, double* nrNsdFact) const;
  int16_t SetDevelopMethod(int32_t method, const int32_t* rdUseLevel, const bool* colorDiffScale,
                           const int32_t* avgUseLevel, int32_t developNRLevel, int32_t cromaLPFLevel,
                           int32_t bandNRLevel, int32_t rapplicateRate, bool cromaNRVTMode, int32_t developNR2Level,
                           bool cromaNRVer5Mode, int32_t rpfLevel, int32_t f66Version, int32_t nrMode,
                           int32_t skinBeautyLevel, int32_t skinResolutionFact, int32_t addNoiseLevel,
                           int32_t addNoiseFineness, double nrNsdFact);
  int16_t SetDCMethod(int32_t method);
  void GetDefaultNRLevels(int32_t* nrLevel, int32_t* randomNRLevel, int32_t* cromaLPFLevel, int32_t* rpfLevel) const;
  int16_t SetDefaultNRLevels(int32_t nrLevel, int32_t randomNRLevel, int32_t cromaLPFLevel, int32_t rpfLevel);
  int32_t GetDevelopMode() const { return m_DevelopMode; }
  int16_t SetDevelopMode(int32_t mode);

  int16_t GetWhiteBalance(double* r, double* b, double* colorTemp, double* deltaBlackBody) const;
  int16_t SetWhiteBalance(int32_t type, const double* r, const double* b, const double* colorTemp,
                          const double* deltaBlackBody);

  int16_t GetBrightnessNonlinear(OrvZColorNonlinear* out) const;
  int16_t SetBrightnessNonlinear(const OrvZColorNonlinear* source);
  int16_t GetBrightness(double* brightness, double* factPIPEC, int32_t* methodPIPEC, double* factORVPIPEC,
                        int32_t* modePIPEC, double* factHilight, double* factShadow) const;
  int16_t SetBrightness(int32_t method, const double* brightness, const double* factPIPEC, int32_t methodPIPEC,
                        const double* factORVPIPEC, int32_t modePIPEC, const double* factHilight,
                        const double* factShadow);

  int16_t GetColorMatrix(double* matrix, double* gamma, int32_t* cs, int32_t* inputCS, bool* useCameraMatrix) const;
  int16_t SetColorMatrix(int32_t mode, const double* matrix, const double* gamma, const int32_t* cs,
                         const int32_t* inputCS, const bool* useCameraMatrix);
  int16_t GetMapData(MapDataList* out) const;
  int16_t SetMapData(const MapDataList* source);
  OrvZColorNonlinear* GetNonLinear(OrvZColorNonlinear* out) const;
  int16_t SetNonLinear(const OrvZColorNonlinear* source);

  int16_t GetSaturation(int32_t* level, double* matrix, int32_t* step) const;
  int16_t SetSaturation(int32_t method, int32_t level, const double* matrix, int32_t step);
  int16_t GetMixerMatrix(double* out) const;
  int16_t SetMixerMatrix(const double* matrix);
  int16_t GetNegPos(double* filmWBR, double* filmWBB, double* filmOBRate) const;
  int16_t SetNegPos(bool supportNegPos, int32_t negPosState, double filmWBR, double filmWBB, double filmOBRate);

  int16_t GetEffect(double* angle, int32_t* factor, double* centerWidth, double* centerHeight, int32_t* filterType,
                    double* filterAngle, int32_t* range) const;
  int16_t SetEffect(int32_t method, const double* angle, const int32_t* factor, const double* centerWidth,
                    const double* centerHeight, const int32_t* filterType, const double* filterAngle,
                    const int32_t* range);

  int16_t GetSharp(int32_t* factor, int32_t* filterSize, int32_t* minLevel, int32_t* maxLevel, int32_t* factorNR,
                   int32_t* factorHigh, int32_t* dotRemoveLevel, bool* autoNoiseLevel, int32_t* factorForMinus,
                   int32_t* antiCromaLevel, int32_t* step, bool* dotRemove, int32_t* usmFactor, double* usmSigma,
                   double* usmDiffThreshold, int32_t* macroFactor, int32_t* macroRingingCtrl,
                   int32_t* macroPerUSM) const;
  int16_t GetSharpEx(int32_t* factor, int32_t* filterSize, double* minLevel, int32_t* maxLevel, int32_t* factorNR,
                     int32_t* factorHigh, int32_t* dotRemoveLevel, bool* autoNoiseLevel, int32_t* factorForMinus,
                     int32_t* antiCromaLevel, int32_t* step, bool* dotRemove, int32_t* usmFactor, double* usmSigma,
                     double* usmDiffThreshold, int32_t* avgSharpMode, bool* nrFromUI, double* giUSMSigma,
                     int32_t* macroFactor, int32_t* macroRingingCtrl, int32_t* macroPerUSM) const;
  int16_t SetSharp(int32_t method, const int32_t* factor, const int32_t* filterSize, const int32_t* minLevel,
                   const int32_t* maxLevel, const int32_t* factorNR, const int32_t* factorHigh,
                   const int32_t* dotRemoveLevel, const bool* autoNoiseLevel, const int32_t* factorForMinus,
                   const int32_t* antiCromaLevel, const int32_t* step, const bool* dotRemove, const int32_t* usmFactor,
                   const double* usmSigma, const double* usmDiffThreshold, const int32_t* macroFactor,
                   const int32_t* macroRingingCtrl, const int32_t* macroPerUSM);
  int16_t SetSharpEx(int32_t method, const int32_t* factor, const int32_t* filterSize, const double* minLevel,
                     const int32_t* maxLevel, const int32_t* factorNR, const int32_t* factorHigh,
                     const int32_t* dotRemoveLevel, const bool* autoNoiseLevel, const int32_t* factorForMinus,
                     const int32_t* antiCromaLevel, const int32_t* step, const bool* dotRemove,
                     const int32_t* usmFactor, const double* usmSigma, const double* usmDiffThreshold,
                     const int32_t* avgSharpMode, const bool* nrFromUI, const double* giUSMSigma,
                     const int32_t* macroFactor, const int32_t* macroRingingCtrl, const int32_t* macroPerUSM);
  int16_t GetSharpnessAfter4PENTAX(bool* valid, double* factP, int16_t* corP, int16_t* clipP, double* factM,
                                   int16_t* corM, int16_t* clipM) const;
  int16_t SetSharpnessAfter4PENTAX(bool valid, double factP, int16_t corP, int16_t clipP, double factM, int16_t corM,
                                   int16_t clipM);

  int16_t GetToneTable(uint16_t* table0, uint16_t* table1, uint16_t* table2) const;
  int16_t SetReduction(int32_t factor);
  int32_t GetCameraParam() const { return m_CameraParam; }
  int32_t GetCameraParam2() const { return m_CameraParam2; }
  int16_t SetGPInfo(int32_t headerBytes, int32_t width, int32_t height, int32_t pfRaw, int32_t caTopLeft,
                    const int16_t* channelLevel, int32_t maxLevel, const int32_t* area, int32_t lineBytes,
                    double sensorSize, double focalLength, double focalLength35);

  int16_t GetToneCurve(OrvZCnvPolyLine* curve, OrvZColorNonlinear* nonlinear, bool* newToneMode, bool* useCameraTone,
                       int32_t* avgToneMode) const;
  int16_t SetToneCurve(int32_t method, const OrvZCnvPolyLine* curve, const OrvZColorNonlinear* nonlinear,
                       const bool* newToneMode, const bool* useCameraTone, const int32_t* avgToneMode);
  int16_t GetContrast(double* contrast, double* center, double* gamma, int32_t* step, int32_t* localContrast,
                      int32_t* dehaze) const;
  int16_t SetContrast(int32_t method, const double* contrast, const double* center, const double* gamma,
                      const int32_t* step, const int32_t* localContrast, const int32_t* dehaze);

  int16_t GetDistortion(double* adoptFact, OrvZCnvPolyLine* curve, int32_t* zoomType, int32_t* zoomQuality,
                        double* pow3Fact, double* pow5Fact, double* centerX, double* centerY) const;
  int16_t SetDistortion(int32_t method, const double* adoptFact, const OrvZCnvPolyLine* curve, const int32_t* zoomType,
                        const int32_t* zoomQuality, const double* pow3Fact, const double* pow5Fact,
                        const double* centerX, const double* centerY);
  double GetDistortionBlendInfNearFact() const { return m_DistortionBlendInfNearFact; }
  int16_t GetDistortionOption1(bool* option) const;
  int16_t GetDistortionOption2(bool* option) const;
  int16_t SetDistortionOption1(bool option);
  int16_t SetDistortionOption2(bool option);

  int16_t GetColorLimit(int32_t* lFact, int32_t* hFact, int32_t* highestFact, double* expandDynamicRange,
                        bool* hilightColorRecover, int32_t* glFact, int32_t* ghFact) const;
  int16_t SetColorLimit(int32_t method, const int32_t* lFact, const int32_t* hFact, const int32_t* highestFact,
                        const double* expandDynamicRange, const bool* hilightColorRecover, const int32_t* glFact,
                        const int32_t* ghFact);
  int16_t SetColorLimitGFact(int32_t glFact, int32_t ghFact);

  int16_t GetRB(double* adoptFactR, double* adoptFactB, OrvZCnvPolyLine* curveR, OrvZCnvPolyLine* curveB,
                double* linearFactR, double* linearFactB, double* centerX, double* centerY) const;
  int16_t SetRB(int32_t method, const double* adoptFactR, const double* adoptFactB, const OrvZCnvPolyLine* curveR,
                const OrvZCnvPolyLine* curveB, const double* linearFactR, const double* linearFactB,
                const double* centerX, const double* centerY);
  int16_t GetRBApply(bool* apply) const;
  int16_t SetRBApply(bool apply);

  int16_t GetLensName(OrvZString* out) const;
  int16_t SetLensName(const OrvZString* name);
  int16_t GetLensInfoValue(double* out) const;
  int16_t SetLensInfoValue(double value);
  bool GetLensProfileUse() const { return m_bLensProfile; }
  int16_t GetLensProfileFact1(double* out) const;
  int16_t GetLensProfileFact2(double* pair) const;
  int16_t GetLensProfileIndex(int32_t* out) const;
  int16_t GetLensProfileFact4(double* out) const;
  int16_t GetLensProfileFact6(double* out) const;
  int16_t GetLensProfileData(OrvZObjContainer<OrvZLensProfile>* out) const;
  int16_t SetLensProfileUse(bool use);
  int16_t SetLensProfileFact1(double value);
  int16_t SetLensProfileFact2(const double* pair);
  int16_t SetLensProfileIndex(int32_t index);
  int16_t SetLensProfileFact4(double value);
  int16_t SetLensProfileFact5(double value);
  int16_t SetLensProfileFact6(double value);
  int16_t SetLensProfileData(const OrvZObjContainer<OrvZLensProfile>& data);

  int16_t GetCShad(int32_t* kelvin, int32_t* delta) const;
  int16_t SetCShad(int32_t method, const int32_t* kelvin, const int32_t* delta);
  int16_t GetUTone(int16_t* bkLevel, OrvZCnvPolyLine* rgb, int32_t* rgbType, OrvZCnvPolyLine* r, int32_t* rType,
                   OrvZCnvPolyLine* g, int32_t* gType, OrvZCnvPolyLine* b, int32_t* bType, OrvZCnvPolyLine* l,
                   int32_t* lType) const;
  int16_t SetUTone(int32_t method, int16_t bkLevel, const OrvZCnvPolyLine* rgb, const int32_t* rgbType,
                   const OrvZCnvPolyLine* r, const int32_t* rType, const OrvZCnvPolyLine* g, const int32_t* gType,
                   const OrvZCnvPolyLine* b, const int32_t* bType, const OrvZCnvPolyLine* l, const int32_t* lType);
  int16_t GetBkLevel2() const { return m_BkLevel2; }
  int16_t SetBkLevel2(int16_t level);
  int16_t GetSurfaceColorClip(int32_t* factL, int32_t* factH) const;
  int16_t GetHP(double* wtTh, double* fact1, double* fact2) const;
  int16_t SetHP(int32_t method, const double* wtTh, const double* fact1, const double* fact2);
  int16_t GetOB(int16_t* values) const;
  int32_t GetToneOSMethod() const { return m_ToneOSMethod; }
  int16_t SetToneOSMethod(int32_t method);

  int16_t GetRotAffine(double* rotateAng, double* verticalFact, double* horizontalFact, double* shiftAng) const;
  int16_t SetRotAffine(int32_t method, const double* rotateAng, const double* verticalFact,
                       const double* horizontalFact, const double* shiftAng);
  int16_t GetPersCorrection(int32_t* type, double* points, double* hvPoints, double* aspect) const;
  int16_t SetPersCorrection(int32_t method, const int32_t* type, const double* points, const double* hvPoints,
                            const double* aspect);

  int16_t GetFineColorControl(OrvZBuffer<_ORVZVECTOR3>* src, OrvZBuffer<_ORVZVECTOR3>* dst, bool* ver5Mode) const;
  int16_t SetFineColorControl(int32_t method, const OrvZBuffer<_ORVZVECTOR3>* src, const OrvZBuffer<_ORVZVECTOR3>* dst,
                              const bool* ver5Mode);
  int16_t GetColorConversionTool(OrvZBuffer<_ORVZVECTOR3>* src, OrvZBuffer<_ORVZVECTOR3>* dst) const;
  int16_t SetColorConversionTool(int32_t method, const OrvZBuffer<_ORVZVECTOR3>* src,
                                 const OrvZBuffer<_ORVZVECTOR3>* dst);
  int16_t GetLuminanceEqualizer(OrvZBuffer<_ORVZVECTOR3>* src, OrvZBuffer<_ORVZVECTOR3>* dst) const;
  int16_t SetLuminanceEqualizer(int32_t method, const OrvZBuffer<_ORVZVECTOR3>* src,
                                const OrvZBuffer<_ORVZVECTOR3>* dst);
  int16_t GetUSM(int32_t* factor, double* radius, double* threshold) const;
  int16_t SetUSM(int32_t method, const int32_t* factor, const double* radius, const double* threshold);

  int16_t GetSensor2sRGB(double* out) const;
  int16_t SetSensor2sRGB(const double* matrix);
  double GetZoomFact() const { return m_ZoomFact; }
  int16_t SetZoomFact(double zoom);
  int32_t GetReduceMethod() const { return m_ReduceMethod; }
  int16_t SetReduceMethod(int32_t method);
  int16_t GetRectList(OrvZListTemplate<OrvZRect>* out) const;
  int16_t SetRectList(const OrvZListTemplate<OrvZRect>& list);
  int16_t GetSDC(int32_t* tblNo, double* shadowCorrect) const;
  int16_t GetPENTAXContrast(int16_t* key, bool* contEnhance, int16_t* contHilight, int16_t* contShadow) const;
  int16_t GetOF(double* matrix) const;
  int16_t SetOF(int32_t method, const double* matrix);
  int16_t GetMultiAreaWB(OrvZMatrixN* wbR, OrvZMatrixN* wbB) const;
  int32_t GetMultiISMethod() const { return m_MultiISMethod; }
  int16_t SetMultiISMethod(int32_t method);
  OrvZObjContainer<OrvZObjContents>* GetMultiISData(OrvZObjContainer<OrvZObjContents>* out) const;
  int16_t SetMultiISData(const OrvZObjContainer<OrvZObjContents>& data);
  int16_t SetAfterVer5(bool afterVer5);
  int16_t GetSensorSize(double* size) const;
  int16_t SetSensorSize(double width, double height);
  int16_t SetSensorPixelSize(double across, double down);
  int16_t GetSensorRangeType(int32_t* type) const;
  int16_t SetSensorRangeType(int32_t type);
  int16_t GetSensorRangeData(OrvZBuffer<_SensorRangeData>* out) const;
  int16_t SetSensorRangeData(const OrvZBuffer<_SensorRangeData>* data);
  double GetCMapSatLimit() const { return m_fCMapSatLimit; }
  double GetCMapFixuvLen() const { return m_fCMapFixuvLen; }
  int16_t SetCMapSatLimit(double value);
  int16_t SetCMapFixuvLen(double value);
  int16_t GetPCParamList(OrvZListTemplate<OrvZPCParam>* out) const;
  int16_t GetPCParamList2(OrvZListTemplate<OrvZPCParam>* out) const;
  int16_t SetPCParamList(const OrvZListTemplate<OrvZPCParam>& list);
  int16_t SetPCParamList2(const OrvZListTemplate<OrvZPCParam>& list);

  // ---- members, in declaration order -------------------------------------------------------

  // Tone mapping (TMC).
  int32_t m_TMCMethod = 1;
  int32_t m_TMCDir = 0;
  int32_t m_TMCFact = 0;
  int32_t m_TMCFactGb = 0;
  // Shading (vignetting).
  int32_t m_ShadingMethod = 0;
  double m_ShadingFactor = 0.0;
  OrvZCnvPolyLine m_ShadingCurve[3];
  double m_ShadingAng = 0.0;
  double m_ShadingCenterFactWidth = 0.5;
  double m_ShadingCenterFactHeight = 0.5;
  int32_t m_ShadingCenterTarget = 0;
  bool m_bShadingApply = true;
  // Develop method and noise.
  int32_t m_DevelopMethod = 1000;
  int32_t m_DCMethod = 1000;
  int32_t m_RDUseLevel = 100;
  int32_t m_AvgUseLevel = 150;
  int32_t m_DevelopNRLevel = 0;
  int32_t m_CromaLPFLevel = 0;
  int32_t m_BandNRLevel = 0;
  int32_t m_RapplicateRate = 128;
  bool m_CromaNRVTMode = false;
  int32_t m_DevelopNR2Level = 0;
  bool m_bCromaNRVer5Mode = false;
  int32_t m_RPFLevel = 0;
  int32_t m_F66Version = 2;
  int32_t m_NRMode = 0;
  int32_t m_SkinBeautyLevel = 0;
  int32_t m_SkinResolutionFact = 1;
  int32_t m_AddNoiseLevel = 0;
  int32_t m_AddNoiseFineness = 0;
  double m_NRNsdFact = 1.0;
  int32_t m_DefaultNRLevel = 0;
  int32_t m_DefaultRandomNRLevel = 0;
  int32_t m_DefaultCromaLPFLevel = 0;
  int32_t m_DefaultRPFLevel = 0;
  int32_t m_DevelopMode = 0;
  bool m_bColorDiffScale = false;
  // White balance.
  int32_t m_WBMethod = 1;
  double m_WBR = 1.0;
  double m_WBB = 1.0;
  double m_ColorTemp = 5500.0;
  double m_DeltaBlackBody = 0.0;
  double m_OBShift = 0.0;
  int32_t m_ApplyFact4MultiAreaAWB = 0;
  // Brightness.
  OrvZColorNonlinear m_BrightnessNonlinear;
  int32_t m_BrightnessMethod = 1;
  double m_Brightness = 1.0;
  double m_FactPIPEC = 0.0;
  int32_t m_MethodPIPEC = 0;
  double m_FactORVPIPEC = 0.0;
  int32_t m_ModePIPEC = 0;
  double m_FactHilight = 0.0;
  double m_FactShadow = 0.0;
  // Colour space.
  int32_t m_ColorSpace = 1;
  double m_Matrix[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
  double m_Gamma = 2.2;
  bool m_bUseCameraMatrix = false;
  int32_t m_CS = -1;
  int32_t m_InputCS = -1;
  int32_t m_ZRPLocalVersion = -1;
  MapDataList m_MapData;
  OrvZColorNonlinear m_NonLinear;
  // Saturation and negative/positive.
  int32_t m_SatMethod = 0;
  int32_t m_Saturation = 100;
  double m_SatMatrix[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
  int32_t m_SatStep = 0;
  double m_MixerMatrix[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
  int32_t m_eNegPosState = 1;
  double m_fFilmWBR = 1.0;
  double m_fFilmWBB = 1.0;
  double m_fFilmOBRate = 0.0;
  bool m_bSupportNegPos = false;
  // Lens-sharpness effect.
  int32_t m_EffectMethod = 0;
  double m_EffectLensSharpAngle = 50.0;
  int32_t m_EffectLensSharpFactor = 0;
  double m_EffectLensSharpCenterFactorWidth = 0.5;
  double m_EffectLensSharpCenterFactorHeight = 0.5;
  int32_t m_EffectLensSharpFilterType = 0;
  double m_EffectLensSharpFilterAngle = 0.0;
  int32_t m_EffectLensSharpRange = 50;
  // Sharpness and noise.
  int32_t m_SharpMethod = 1;
  int32_t m_SharpFactor = 0;
  int32_t m_SharpFilterSize = 0;
  double m_SharpMinLevel = 32.0;
  int32_t m_SharpMaxLevel = 112;
  int32_t m_Factor_NR = 128;
  int32_t m_Factor_High = 64;
  int32_t m_DotRemoveLevel = 200;
  int32_t m_SharpFactorForMinus = -1;
  int32_t m_SharpAntiCromaLevel = 0;
  bool m_bAutoNoiseLevel = false;
  int32_t m_SharpStep = 0;
  bool m_bSharpDotRemove = true;
  bool m_bSharpNRFromUI = true;
  double m_SharpGIUSMSigma = 0.7;
  bool m_bOlympusNoiseCut = false;
  int32_t m_SharpUSMFactor = 0;
  double m_SharpUSMSigma = 0.6;
  double m_SharpUSMDiffThreshold = 1.0;
  int32_t m_MacroFactor = 0;
  int32_t m_MacroRingingCtrl = 0;
  int32_t m_MacroPerUSM = 0;
  int32_t m_NRMethod = 0;
  int32_t m_NRFactor = 0;
  int32_t m_NRLevel = 30;
  int32_t m_NRUnsharpFact = 128;
  int32_t m_ICRMethod = 0;
  int32_t m_ICRFactor = 0;
  int32_t m_ICRLevel = 30;
  int32_t m_AVGCMethod = 1;
  int32_t m_AVGCDotGain = 0;
  // Tone tables and reading options.
  int32_t m_ToneMethod = 999;
  OrvZBuffer<uint16_t> m_ToneTable[3];
  int32_t m_ColorClip = 0;
  int32_t m_HalfResolutionFact = 1;
  int32_t m_DarkCorrect = 0;
  int32_t m_StitchCorrect = 0;
  int32_t m_DiagMode = 0;
  int16_t m_CameraParam = -1;
  int16_t m_CameraParam2 = -1;
  // Generic camera description.
  int32_t m_GPHeaderBytes = 0;
  int32_t m_GPWidth = 4008;
  int32_t m_GPHeight = 5344;
  int32_t m_GPpfRaw = 4097;
  int32_t m_GPCaTopLeft = 0;
  int16_t m_GPChannelLevel[4] = {0, 0, 0, 0};
  int32_t m_GPMaxLevel = 4095;
  int32_t m_GPArea[4] = {0, 0, 0, 0};
  int32_t m_GPLineBytes = -1;
  double m_GPSensorSize = 0.0;
  double m_GPFocalLength = 0.0;
  double m_GPFocalLength35 = 0.0;
  // Tone curve.
  int32_t m_Tone2Method = 0;
  OrvZCnvPolyLine m_ToneCurve;
  OrvZColorNonlinear m_ToneNonlinear;
  bool m_bNewToneMode = false;
  bool m_bUseCameraTone = false;
  int32_t m_AvgToneMode = 0;
  int32_t m_AvgSharpMode = 0;
  bool m_bValidSharpnessAfter4PENTAX = false;
  double m_SharpnessAfter4PENTAX_fFactP = 1.0;
  int16_t m_SharpnessAfter4PENTAX_nCorP = 0;
  int16_t m_SharpnessAfter4PENTAX_nClipP = 255;
  double m_SharpnessAfter4PENTAX_fFactM = 1.0;
  int16_t m_SharpnessAfter4PENTAX_nCorM = 0;
  int16_t m_SharpnessAfter4PENTAX_nClipM = 255;
  int32_t m_ContrastMethod = 0;
  double m_Contrast = 1.0;
  double m_ContrastCenter = 0.461;
  double m_ContrastGamma = 1.0;
  int32_t m_ContrastStep = 0;
  int32_t m_LocalContrast = 0;
  int32_t m_nDehaze = 0;
  // Distortion.
  int32_t m_DistortionMethod = 0;
  double m_DistortionAdoptFact = 1.0;
  OrvZCnvPolyLine m_DistortionCurve;
  int32_t m_DistortionZoomType = 0;
  int32_t m_DistortionZoomQuality = 1;
  double m_DistortionBlendInfNearFact = 1.0;
  double m_DistortionPow3Fact = 0.5;
  double m_DistortionPow5Fact = 0.0;
  double m_DistortionCenterX = 0.5;
  double m_DistortionCenterY = 0.5;
  bool m_bDistortionOption1 = true;
  bool m_bDistortionOption2 = false;
  // Colour limit.
  int32_t m_ColorLimitMethod = 0;
  int32_t m_ColorLimitLFact = 0;
  int32_t m_ColorLimitHFact = 0;
  int32_t m_ColorLimitHighestFact = 0;
  double m_ColorLimitExpandDynamicRange = 0.0;
  bool m_bHilightColorRecover = false;
  int32_t m_ColorLimitGLFact = 256;
  int32_t m_ColorLimitGHFact = 256;
  // Lateral chromatic aberration.
  int32_t m_RBMethod = 0;
  double m_RBAdoptFactR = 0.0;
  double m_RBAdoptFactB = 0.0;
  OrvZCnvPolyLine m_RBCurveR;
  OrvZCnvPolyLine m_RBCurveB;
  double m_RBLinearFactR = 0.0;
  double m_RBLinearFactB = 0.0;
  double m_RBCenterX = 0.5;
  double m_RBCenterY = 0.5;
  bool m_bRBApply = true;
  // Lens information and lens profile.
  OrvZString m_LensName{""};  // empty, in the library default code page
  double m_LensInfoValue = 0.0;
  bool m_bLensProfile = false;
  double m_LensProfileFact1 = 100.0;
  double m_LensProfileFact2 = 0.5;
  double m_LensProfileFact3 = 0.5;
  int32_t m_LensProfileIndex = -1;
  double m_LensProfileFact4 = 0.1;
  double m_LensProfileFact5 = 0.5;
  double m_LensProfileFact6 = 1.0;
  OrvZObjContainer<OrvZLensProfile> m_LensProfileData;
  // Colour shading and user tone.
  int32_t m_CShadMethod = 0;
  int32_t m_CShadKelvin = 5000;
  int32_t m_CShadDelta = 0;
  int32_t m_UToneMethod = 0;
  int16_t m_nUToneBkLevel = 0;
  OrvZCnvPolyLine m_UToneCurve[4];  // RGB, R, G, B
  int32_t m_UToneRGBType = 1;
  int32_t m_UToneRType = 1;
  int32_t m_UToneGType = 1;
  int32_t m_UToneBType = 1;
  OrvZCnvPolyLine m_UToneCurveL;
  int32_t m_UToneLType = 1;
  int16_t m_BkLevel2 = 0;
  int16_t m_WhiteLevel = 0;
  bool m_bSurfaceColorClipEX = false;
  int32_t m_FactL = 0;
  int32_t m_FactH = 0;
  // Hot pixels, optical black, 3D data, photo style.
  int32_t m_HPMethod = 0;
  double m_HP_WtTh = 1.0;
  double m_HPFact1 = 0.0;
  double m_HPFact2 = 0.0;
  int32_t m_OBMethod = 0;
  int16_t m_OBValue[4] = {0, 0, 0, 0};
  int32_t m_ToneOSMethod = 0;
  int32_t m_ID3D = 0;
  uint8_t m_ID3Ds[64] = {};
  double m_3DStdDev = 0.5055;
  int32_t m_ToneSpace = 0;
  int32_t m_PanaPhotoStyle = -2;  // -2: none
  int32_t m_PanaContrastShift = 127;
  int32_t m_PanaSaturationShift = 127;
  double m_PanaContrastShiftF = 127.0;
  double m_PanaSaturationShiftF = 127.0;
  // Geometry.
  int32_t m_RotAffineMethod = 0;
  double m_RA_RotateAng = 0.0;
  double m_RA_VirticalAffineFact = 0.0;
  double m_RA_HorizontalAffineFact = 0.0;
  double m_RA_ShiftAng = 0.0;
  int32_t m_PersCorrectionMethod = 0;
  int32_t m_RA_PersCorrType = -1;
  double m_RA_PersCorrPoint[8] = {};    // four points, x then y
  double m_RA_PersCorrHVPoint[8] = {};  // four points, x then y
  double m_RA_PersCorrAspect = 0.0;
  // Colour tools.
  int32_t m_FineColorControlMethod = 0;
  bool m_FCC_Ver5Mode = false;
  OrvZBuffer<_ORVZVECTOR3> m_FCCSrc;
  OrvZBuffer<_ORVZVECTOR3> m_FCCDst;
  int32_t m_ColorConversionToolMethod = 0;
  OrvZBuffer<_ORVZVECTOR3> m_CCTSrc;
  OrvZBuffer<_ORVZVECTOR3> m_CCTDst;
  int32_t m_LuminanceEqualizerMethod = 0;
  OrvZBuffer<_ORVZVECTOR3> m_LESrc;
  OrvZBuffer<_ORVZVECTOR3> m_LEDst;
  int32_t m_USMMethod = 0;
  int32_t m_USMFactor = 0;
  double m_USMRadius = 0.1;
  double m_USMThreshold = 0.0;
  double m_Sensor2sRGB[9] = {};  // all 0: none
  // Display, rectangles, pixel copy and camera extras.
  double m_ZoomFact = 1.0;
  int32_t m_ReduceMethod = 0;
  OrvZListTemplate<OrvZRect> m_RectList;
  OrvZPixelCopyParam m_PixelCopyData;
  OrvZStDeleterEx<OrvZPixelCopyParam> m_PixelCopyParam;
  int32_t m_SDCMethodMethod = 0;
  int32_t m_SDCTblNo = 0;
  double m_SDCShadowCorrect = 1.0;
  int16_t m_PENTAX_nKey = 0;
  bool m_PENTAX_nContEnhance = false;
  int16_t m_PENTAX_nContHilight = 0;
  int16_t m_PENTAX_nContShadow = 0;
  int32_t m_OFMethod = 0;
  double m_OFMatrix[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
  OrvZMatrixN m_MultiAreaWBR;
  OrvZMatrixN m_MultiAreaWBB;
  int32_t m_MultiISMethod = 0;
  OrvZObjContainer<OrvZObjContents> m_MultiISData;  // never copied
  int32_t m_indexDevelopImage = -1;
  bool m_bAfterVer5 = false;
  double m_SensorSize[2] = {-1.0, -1.0};
  double m_SensorPixelSize[2] = {-1.0, -1.0};
  int32_t m_SensorRangeType = 0;
  OrvZBuffer<_SensorRangeData> m_SensorRangeData;
  double m_fCMapSatLimit = -1.0;
  double m_fCMapFixuvLen = -1.0;
  bool m_bExtraFlag1 = true;
  bool m_bExtraFlag2 = false;
  uint64_t m_ExtraValues[2] = {0, 0};
  OrvZListTemplate<OrvZPCParam> m_PCParamList;
  int32_t m_nPCParamListValue = -1;
  char m_bPCParamListFlag = 0;  // not taken over by copying
  OrvZListTemplate<OrvZPCParam> m_PCParamList2;
  int32_t m_nPCParamList2Value = -1;
  char m_bPCParamList2Flag = 1;

 private:
  // Copies every member taken over by both the copy constructor and Assign; `fresh` (the copy
  // constructor) copies the colour maps unconditionally.
  void CopyMembers(const OrvBRawReadParam& other, bool fresh);
};
