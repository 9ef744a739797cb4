// Speed of what the develop manager does with the RAW-reader parameter set on every parameter
// change: compare the new set with the kept one (operator!=) and assign it (Assign). Both sets are
// equal and fully populated (curves, colour maps, tone tables, point buffers, partial-correction
// areas), so the comparison runs to its end. The "heap_allocations" counter counts the library heap
// blocks taken per call: 0 for the comparison.
#include "cam3/OrvBH/OrvBTiffMono16BitRead/OrvBRawReadParam.h"
#include "platform/Memory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class CountingHeap : public platform::Allocator {
 public:
  CountingHeap() : m_previous(platform::SetAllocator(this)) {}
  ~CountingHeap() override { platform::SetAllocator(m_previous); }
  void* Allocate(size_t bytes) override {
    ++m_blocks;
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  void Free(void* block) override { std::free(block); }
  int64_t Blocks() const { return m_blocks; }

 private:
  platform::Allocator* m_previous;
  int64_t m_blocks = 0;
};

void Curve(OrvZCnvPolyLine& curve, int32_t n, double gain) {
  std::vector<_ORVZVECTOR2> points(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) points[static_cast<size_t>(i)] = {i / (n - 1.0), gain * i / (n - 1.0)};
  curve.SetPoints(points.data(), n, false);
}

void Vectors(OrvZBuffer<_ORVZVECTOR3>& buffer, int32_t n) {
  buffer.Create(n);
  for (int32_t i = 0; i < n; ++i) buffer.m_pData[i] = {0.1 + 0.01 * i, 0.3, 0.5};
}

// A set as a develop with every tool in use makes it.
void Populate(OrvBRawReadParam& p) {
  p.m_WBMethod = 2;
  p.m_WBR = 1.9;
  p.m_WBB = 1.4;
  p.m_PanaPhotoStyle = 1;
  for (OrvZCnvPolyLine& curve : p.m_ShadingCurve) Curve(curve, 32, 1.2);
  Curve(p.m_ToneCurve, 256, 1.0);
  Curve(p.m_DistortionCurve, 64, 1.01);
  for (OrvZCnvPolyLine& curve : p.m_UToneCurve) Curve(curve, 16, 0.9);
  for (OrvZCnvPolyLine& curve : p.m_NonLinear.m_Curve) Curve(curve, 128, 1.0);
  for (int32_t t = 0; t < 3; ++t) {
    for (int32_t i = 0; i < OrvBRawReadParam::TONE_TABLE_SIZE; ++i) {
      p.m_ToneTable[t].m_pData[i] = static_cast<uint16_t>(i);
    }
  }
  OrvBRawReadParam::MapData map;
  map.Elements.Create(4);
  for (int32_t e = 0; e < 4; ++e) {
    map.Elements.m_pData[e].MapWB = {0.3127, 0.3290 + 0.001 * e};
    Vectors(map.Elements.m_pData[e].Src, 64);
    Vectors(map.Elements.m_pData[e].Dst, 64);
  }
  p.m_MapData.AddTail(map);
  Vectors(p.m_FCCSrc, 16);
  Vectors(p.m_FCCDst, 16);
  Vectors(p.m_CCTSrc, 16);
  Vectors(p.m_CCTDst, 16);
  Vectors(p.m_LESrc, 8);
  Vectors(p.m_LEDst, 8);
  p.m_MultiAreaWBR.SetSize(8, 8);
  p.m_MultiAreaWBB.SetSize(8, 8);
  for (int32_t r = 0; r < 8; ++r) {
    for (int32_t c = 0; c < 8; ++c) {
      p.m_MultiAreaWBR.RowData[r].Data[c] = 1.0 + 0.01 * c;
      p.m_MultiAreaWBB.RowData[r].Data[c] = 1.0 + 0.02 * r;
    }
  }
  p.m_LensName = "Lens 24-70mm";
  OrvZPCParam area;
  area.m_listPolygon.AddTail(OrvZPoint(10, 10));
  area.m_listPolygon.AddTail(OrvZPoint(20, 40));
  for (int32_t i = 0; i < 4; ++i) p.m_PCParamList.AddTail(area);
}

void BM_NotEqualOfEqualSets(benchmark::State& state) {
  OrvBRawReadParam kept;
  Populate(kept);
  const OrvBRawReadParam fresh(kept);
  CountingHeap heap;
  for (auto _ : state) {
    bool changed = fresh != kept;
    benchmark::DoNotOptimize(changed);
  }
  state.counters["heap_allocations"] =
      benchmark::Counter(static_cast<double>(heap.Blocks()), benchmark::Counter::kAvgIterations);
}

void BM_AssignOfEqualSets(benchmark::State& state) {
  OrvBRawReadParam kept;
  Populate(kept);
  const OrvBRawReadParam fresh(kept);
  CountingHeap heap;
  for (auto _ : state) {
    kept.Assign(fresh);
    benchmark::ClobberMemory();
  }
  state.counters["heap_allocations"] =
      benchmark::Counter(static_cast<double>(heap.Blocks()), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_NotEqualOfEqualSets);
BENCHMARK(BM_AssignOfEqualSets);
