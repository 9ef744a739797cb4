#include "OrvBasicLibs/OrvZ/OrvZStyledTextWidthRuns.h"

#include "OrvBasicLibs/OrvZ/OrvZTextEncode.h"

#include <new>

OrvZStyledTextWidthRuns::~OrvZStyledTextWidthRuns() { RemoveAllRuns(); }

int32_t OrvZStyledTextWidthRuns::GetCount() const { return m_arrRuns.GetCount(); }

OrvZStyledTextWidthRun* OrvZStyledTextWidthRuns::GetRun(int32_t index) const {
  return static_cast<OrvZStyledTextWidthRun*>(m_arrRuns.GetPtr(m_arrRuns, index));
}

int32_t OrvZStyledTextWidthRuns::AddRun(const OrvZStyledTextWidthRun& run) {
  auto* copy = new (std::nothrow) OrvZStyledTextWidthRun(run);
  if (copy == nullptr) return -1;
  const int32_t index = m_arrRuns.Add(copy);
  // A copy the array did not take would be lost.
  if (index < 0) delete copy;
  return index;
}

void OrvZStyledTextWidthRuns::RemoveAllRuns() {
  while (m_arrRuns.GetCount() > 0) {
    auto* run = static_cast<OrvZStyledTextWidthRun*>(m_arrRuns.GetPtr(m_arrRuns, 0));
    m_arrRuns.RemoveAt(0);
    delete run;
  }
}

void OrvZStyledTextWidthRuns::Split(const OrvZStyledText& styled) {
  RemoveAllRuns();
  m_style = styled.m_style;
  // A copy of the text (taken under its lock), so that the bytes cannot change while they are cut.
  const OrvZString source(styled.m_strText);
  const int32_t n = source.GetLength();
  if (n == 0) return;
  const unsigned char* table = styled.m_pEncode != nullptr ? styled.m_pEncode->GetByteClassTable() : nullptr;
  const auto* bytes = reinterpret_cast<const unsigned char*>(source.GetString());

  OrvZStyledTextWidthRun run;
  int32_t runStart = 0;
  int32_t runKind = 0;  // 0 while no run is open
  auto store = [&](int32_t end) {
    run.m_lDoubleByte = runKind == 2 ? 1 : 0;
    run.m_strText = OrvZString(source.GetString() + runStart, end - runStart, source.GetCodePage());
    AddRun(run);
  };
  for (int32_t offset = 0; offset < n;) {
    int32_t width = 1;
    if (table != nullptr && offset + 1 < n && (table[bytes[offset]] & OrvZTextEncode::LEAD_BYTE) != 0 &&
        (table[bytes[offset + 1]] & OrvZTextEncode::TRAIL_BYTE) != 0) {
      width = 2;
    }
    if (runKind == 0) {
      runStart = offset;
      runKind = width;
    } else if (width != runKind) {
      store(offset);
      runStart = offset;
      runKind = width;
    }
    offset += width;
  }
  if (runKind != 0) store(n);
}
