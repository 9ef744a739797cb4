// Fuzz target: the XML tree's reader over text from outside (a damaged or hostile layout, preset or
// settings file). Besides the sanitizers, the target checks the reader's promises: the result is
// one of its three codes, deep nesting is refused rather than exhausting the stack, and a tree that
// was read writes out as text that, when it reads back, writes out the same again. The one known
// loss is left out: a DOCTYPE declaration is kept as a comment, and one holding "-->" cannot be
// written back as a single comment.
#include "OrvBasicLibs/OrvZ/OrvZTextStreamZString.h"
#include "OrvBasicLibs/OrvZ/OrvZXmlObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

int16_t ReadFrom(OrvZXmlObject* tree, const std::string& text) {
  OrvZTextStreamZString in;
  in.Write(OrvZString(text.c_str()));
  const int16_t result = tree->Read(in);
  if (result != 0 && result != -1 && result != -2) std::abort();
  return result;
}

bool HasCommentEnd(OrvZListTemplate<OrvZString>& comments) {
  for (int32_t i = 0; i < comments.GetCount(); ++i) {
    if (std::string(comments.GetAt(i)->GetString()).find("-->") != std::string::npos) return true;
  }
  return false;
}

bool HoldsCommentEnd(OrvZXmlObject& tree) {
  if (HasCommentEnd(tree.m_commentsBeforeStart) || HasCommentEnd(tree.m_commentsBeforeText) ||
      HasCommentEnd(tree.m_commentsBeforeEnd)) {
    return true;
  }
  for (int32_t i = 0; i < tree.m_children.GetCount(); ++i) {
    if (HoldsCommentEnd(*tree.m_children.GetAt(i))) return true;
  }
  return false;
}

std::string WriteOut(const OrvZXmlObject& tree) {
  OrvZTextStreamZString out;
  tree.Write(out);
  return out.GetString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  // The stream ends at the first zero byte, as a text does.
  const std::string text(reinterpret_cast<const char*>(data), size);
  OrvZXmlObject tree;
  if (ReadFrom(&tree, text.c_str()) != 0 || HoldsCommentEnd(tree)) return 0;
  const std::string first = WriteOut(tree);
  OrvZXmlObject again;
  if (ReadFrom(&again, first) != 0) std::abort();
  if (WriteOut(again) != first) std::abort();
  return 0;
}
