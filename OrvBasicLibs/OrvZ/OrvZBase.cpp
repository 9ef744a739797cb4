#include "OrvBasicLibs/OrvZ/OrvZBase.h"

#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"
#include "OrvBasicLibs/OrvZ/OrvZColorSpectreBasicFunctions.h"
#include "OrvBasicLibs/OrvZ/OrvZFastMathTables.h"
#include "OrvBasicLibs/OrvZ/OrvZImageFileInitFlag.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "platform/Clock.h"
#include "platform/CrtRand.h"
#include "platform/Threads.h"

#include <array>
#include <clocale>
#include <ctime>

namespace {

constexpr const char* kModuleFile = "OrvBasicLibs/OrvZ/OrvZBase";

struct TableBuilderList {
  OrvZSemaphoreX lock;
  std::array<OrvZBase::TableBuilder, OrvZBase::TABLE_BUILDER_LIMIT> builders{};
  int32_t count = 0;
};

TableBuilderList& Builders() {
  static TableBuilderList list;
  return list;
}

// The categories that follow the user's settings. The numeric category is left out on purpose:
// setting every category from the environment and the numeric one back to "C" afterwards would let
// a thread that formats a number in between write a decimal comma, and every later start-up of a
// module runs this again while worker threads are about.
constexpr int kUserCategories[] = {
    LC_CTYPE, LC_COLLATE, LC_MONETARY, LC_TIME,      LC_MESSAGES,
#ifdef LC_PAPER
    LC_PAPER, LC_NAME,    LC_ADDRESS,  LC_TELEPHONE, LC_MEASUREMENT, LC_IDENTIFICATION,
#endif
};

}  // namespace

uint64_t OrvZBase::GetTickCount() {
  static OrvZSemaphoreX lock;
  static uint64_t last = 0;
  static uint64_t total = 0;
  OrvZSemaphoreXLocker locker(&lock, 411, "OrvBasicLibs/OrvZ/OrvZBase");
  // The 64-bit tick does not wrap after 49.7 days as the 32-bit one does, so the total advances by
  // the real elapsed time. The first call answers the current tick.
  const uint64_t now = GetTickCount64();
  if (now >= last) total += now - last;
  last = now;
  return total;
}

int16_t OrvZBase::RegisterTableBuilder(TableBuilder builder) {
  if (builder == nullptr) return static_cast<int16_t>(0xFFFF);
  TableBuilderList& list = Builders();
  OrvZSemaphoreXLocker locker(&list.lock, __LINE__, kModuleFile);
  for (int32_t i = 0; i < list.count; ++i) {
    if (list.builders[i] == builder) return 0;
  }
  if (list.count >= TABLE_BUILDER_LIMIT) return static_cast<int16_t>(0xFFFF);
  list.builders[list.count++] = builder;
  return 0;
}

int16_t OrvZBase::InitLibrary() {
  // 1. Shared tables. The builders run outside the list lock, so a builder may register another.
  OrvZInitFastMathTables();
  // The Planckian locus, read by every colour-temperature conversion.
  OrvZColorCIE::InitPlanckianLocus();
  // The D65 light spectrum of the spectral colour objects.
  OrvZColorSpectreBasicFunctions::InitD65();
  std::array<TableBuilder, TABLE_BUILDER_LIMIT> builders;
  int32_t count = 0;
  {
    TableBuilderList& list = Builders();
    OrvZSemaphoreXLocker locker(&list.lock, __LINE__, kModuleFile);
    builders = list.builders;
    count = list.count;
  }
  for (int32_t i = 0; i < count; ++i) builders[i]();

  // 2. Lock settings (they settle once; the second run finds them set).
  OrvZSemaphoreX::InitGlobal();
  OrvZSemaphoreX::InitGlobal();

  // 3. Tells the image-file code that the library has been started.
  OrvZImageFileInitFlag();

  // 4. The first draws after a seed from the clock follow the clock closely; they are dropped.
  platform::CrtSrand(static_cast<uint32_t>(std::time(nullptr)));
  for (int i = 0; i < 5; ++i) platform::CrtRand();

  // 5. The user's locale for texts, collation, dates and the like; a category the environment
  // names a missing locale for stays as it is.
  for (int category : kUserCategories) std::setlocale(category, "");

  // 6. Numbers are written and read with "." whatever the user's locale.
  if (std::setlocale(LC_NUMERIC, "C") == nullptr) return static_cast<int16_t>(0xFFFF);
  return 0;
}

void OrvZSleep(uint32_t ms) {
  YieldProcessor();
  Sleep(ms);
}

void OrvZSleepOrYield(uint32_t ms) {
  if (ms != 0) {
    Sleep(ms);
  } else {
    SwitchToThread();
  }
}
