#include "OrvBasicLibs/OrvZ/OrvZAreaBase.h"

#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Records the live blocks so the test can see that ending a zoom frees what it owns.
class TrackingAllocator : public platform::Allocator {
 public:
  TrackingAllocator() : m_previous(platform::SetAllocator(this)) {}
  ~TrackingAllocator() override { platform::SetAllocator(m_previous); }
  void* Allocate(size_t bytes) override {
    void* p = ::operator new(bytes == 0 ? 1 : bytes);
    m_live.insert(p);
    return p;
  }
  void Free(void* block) override {
    m_live.erase(block);
    ::operator delete(block);
  }
  size_t Live() const { return m_live.size(); }

 private:
  std::set<void*> m_live;
  platform::Allocator* m_previous;
};

TEST(OrvZAreaBaseTest, StartsEmpty) {
  const OrvZAreaBase area;
  EXPECT_EQ(area.m_zoom.m_array0, nullptr);
  EXPECT_EQ(area.m_zoom.m_array1, nullptr);
  EXPECT_EQ(area.m_zoom.m_size, 0u);
  EXPECT_EQ(area.m_zoom.m_flag, 0);
}

TEST(OrvZAreaBaseTest, EndingFreesTheOwnedArrays) {
  TrackingAllocator tracking;
  {
    std::unique_ptr<OrvZAreaBase> area = std::make_unique<OrvZAreaBase>();
    area->m_zoom.m_array0 = platform::HeapAllocate(64);
    area->m_zoom.m_array1 = platform::HeapAllocate(32);
    area->m_zoom.m_size = 96;
    area->m_zoom.m_flag = 1;
    EXPECT_EQ(tracking.Live(), 2u);
  }
  EXPECT_EQ(tracking.Live(), 0u);
  {
    // A free-standing zoom with one array, ended through its base pointer.
    std::unique_ptr<OrvZRealZoom> zoom = std::make_unique<OrvZRealZoom>();
    zoom->m_array1 = platform::HeapAllocate(8);
  }
  EXPECT_EQ(tracking.Live(), 0u);
}

}  // namespace
