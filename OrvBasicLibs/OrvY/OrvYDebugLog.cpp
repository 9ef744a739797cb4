#include "OrvBasicLibs/OrvY/OrvYDebugLog.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZFile4html.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"

#include <memory>

int16_t OrvYDebugLog::WriteZDebugLog(const OrvYPathSpecA& path) {
  OrvZStringEx2 assertText;
  OrvZStringEx2 traceText;
  OrvZDebug::GetAssertLog(assertText, "\r\n");
  OrvZDebug::GetTraceLog(traceText);
  return WriteTexts(path, assertText.GetString(), traceText.GetString());
}

int16_t OrvYDebugLog::WriteTexts(const OrvYPathSpecA& path, const char* assertText, const char* traceText) {
  const bool hasAssert = assertText != nullptr && assertText[0] != '\0';
  const bool hasTrace = traceText != nullptr && traceText[0] != '\0';
  if (!hasAssert && !hasTrace) return 1;
  if (!path.IsValid()) return -1;
  std::unique_ptr<OrvZStorage> storage(path.NewStorageFile());
  auto* file = dynamic_cast<OrvZFile4html*>(storage.get());
  if (file == nullptr || file->CreateOpen(OrvZFile4html::MODE_WRITE) != 0) return -1;
  int16_t result = 1;
  if (hasAssert) {
    storage->WriteLine(ASSERT_HEADER);
    result = storage->WriteText(assertText) == 0 ? 0 : -1;
  }
  if (hasTrace) {
    storage->WriteLine(TRACE_HEADER);
    if (storage->WriteText(traceText) != 0) {
      result = -1;
    } else if (result != -1) {
      result = 0;
    }
  }
  file->Close();
  return result;
}
