#include "OrvBasicLibs/OrvZ/OrvZStringCreator.h"

#include "OrvBasicLibs/OrvZ/OrvZBufferAligned.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZStringCreator";
// Lines the failed checks of the two forms are filed under in the assert log.
constexpr int kByteFormLine = 104;
constexpr int kWideFormLine = 150;

// The scratch copy of wide input is allocated in whole 16-byte units (8 wide characters).
constexpr int32_t kScratchUnit = 8;

// Hands the error to the caller, or reports it and marks the result so that the failure is seen.
void Finish(OrvZString& result, int16_t code, int16_t* error, int line) {
  if (error != nullptr) {
    *error = code;
    return;
  }
  if (code == OrvZString::RESULT_OK) return;
  OrvZDebug::Assert(0, kSourceFile, line, "OrvZStringCreator::Create() : 変換エラー", true, 0, nullptr,
                    "OrvZStringCreator::Create");
  result = "Error@Create()";
}

int32_t ResolveTarget(int32_t targetCodePage) {
  return targetCodePage == OrvZString::CODEPAGE_DEFAULT ? OrvZString::GetDefaultCodePage() : targetCodePage;
}

}  // namespace

OrvZString OrvZStringCreator::Create(const char* text, int32_t sourceCodePage, int32_t targetCodePage, int16_t* error) {
  OrvZString result;
  int16_t code = OrvZString::RESULT_OK;
  if (text != nullptr && text[0] != '\0') {
    const int32_t source = sourceCodePage == SOURCE_DEFAULT ? OrvZString::CODEPAGE_SYSTEM : sourceCodePage;
    const int32_t target = ResolveTarget(targetCodePage);
    const bool sourceKnown = source == OrvZString::CODEPAGE_SYSTEM || source == OrvZString::CODEPAGE_UTF8;
    const bool targetKnown = target == OrvZString::CODEPAGE_SYSTEM || target == OrvZString::CODEPAGE_UTF8;
    if (sourceKnown && targetKnown) {
      if (source == target) {
        result = text;
        result.SetCodePage(target);
      } else {
        const OrvZString input(text, OrvZString::WHOLE_TEXT, source);
        result = input.ConvertCodePage(target, OrvZString::CODEPAGE_NONE, &code);
      }
    }
  }
  Finish(result, code, error, kByteFormLine);
  return result;
}

OrvZString OrvZStringCreator::Create(const WCHAR* text, int32_t tag, int32_t targetCodePage, int16_t* error) {
  OrvZString result;
  int16_t code = OrvZString::RESULT_OK;
  if (tag != WIDE_TAG && tag != WIDE_TAG_DEFAULT) {
    code = OrvZString::RESULT_FAILED;
  } else if (text != nullptr && text[0] != u'\0') {
    const int32_t target = ResolveTarget(targetCodePage);
    if (target == OrvZString::CODEPAGE_SYSTEM || target == OrvZString::CODEPAGE_UTF8) {
      size_t length = 0;
      while (text[length] != u'\0') ++length;
      const size_t units = (length + 1 + kScratchUnit - 1) / kScratchUnit * kScratchUnit;
      OrvZBufferAligned<WCHAR, 128> scratch;
      WCHAR* copy =
          units <= static_cast<size_t>(OrvZString::WHOLE_TEXT) ? scratch.Create(static_cast<int32_t>(units)) : nullptr;
      if (copy == nullptr) {
        code = OrvZString::RESULT_FAILED;
      } else {
        std::memcpy(copy, text, (length + 1) * sizeof(WCHAR));
        code = result.SetFromWide(copy, true, target);
        result.SetCodePage(target);
      }
    }
  }
  Finish(result, code, error, kWideFormLine);
  return result;
}
