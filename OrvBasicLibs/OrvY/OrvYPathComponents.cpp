#include "OrvBasicLibs/OrvY/OrvYPathComponents.h"

#include <utility>

OrvYPathComponents::OrvYPathComponents(const WCHAR* path, bool normalise) {
  if (path != nullptr && path[0] != 0) Parse(path);
  if (normalise) Normalise();
}

OrvYPathComponents::OrvYPathComponents(const OrvYPathComponents& other)
    : m_root(other.m_root), m_components(other.m_components), m_last(other.m_last) {}

OrvYPathComponents& OrvYPathComponents::operator=(const OrvYPathComponents& other) {
  m_root = other.m_root;
  m_components = other.m_components;
  m_last = other.m_last;
  return *this;
}

bool OrvYPathComponents::Append(const WCHAR* path, bool normalise) {
  const std::u16string root = m_root;
  const std::vector<std::u16string> components = m_components;
  const std::u16string last = m_last;
  if (path != nullptr && path[0] != 0 && !Parse(path)) {
    m_root = root;
    m_components = components;
    m_last = last;
    return false;
  }
  if (normalise) Normalise();
  return true;
}

bool OrvYPathComponents::Parse(const std::u16string& text) {
  size_t end = text.size();
  if (end > 1 && text[end - 1] == u'/') --end;
  std::u16string piece;
  int ordinary = 0;
  for (size_t i = 0; i < end; ++i) {
    const char16_t c = text[i];
    piece += c;
    if (c != u'/') continue;
    if (piece.size() > 1) {
      m_components.push_back(piece);
      ++ordinary;
    } else if (m_components.empty()) {
      m_components.push_back(u"/");
    } else if (ordinary == 0) {
      // An absolute text starts again from the root.
      m_components.assign(1, u"/");
    }
    // Otherwise a separator right after another: doubled separators collapse.
    piece.clear();
  }
  if (piece == u"." || piece == u"..") {
    m_components.push_back(piece + u"/");
  } else if (!piece.empty()) {
    m_last = piece;
  }
  return true;
}

void OrvYPathComponents::Normalise() {
  for (size_t j = 1; j < m_components.size();) {
    if (m_components[j] == u"./") {
      m_components.erase(m_components.begin() + static_cast<std::ptrdiff_t>(j));
    } else {
      ++j;
    }
  }
  for (;;) {
    bool removed = false;
    while (m_components.size() >= 2 && m_components[0] == u"/" && m_components[1] == u"../") {
      m_components.erase(m_components.begin() + 1);
      removed = true;
    }
    bool scanRemoved = false;
    for (size_t j = 1; j < m_components.size(); ++j) {
      if (m_components[j] != u"../") continue;
      const std::u16string& before = m_components[j - 1];
      if (before == u"../") break;
      if (before != u"/") {
        m_components.erase(m_components.begin() + static_cast<std::ptrdiff_t>(j - 1),
                           m_components.begin() + static_cast<std::ptrdiff_t>(j + 1));
        scanRemoved = true;
        break;
      }
    }
    if (!removed && !scanRemoved) break;
  }
}

CStringW OrvYPathComponents::GetDirectory(int n) {
  const size_t count = n < 0 || static_cast<size_t>(n) >= m_components.size() ? m_components.size() : static_cast<size_t>(n);
  m_work = m_root;
  for (size_t i = 0; i < count; ++i) m_work += m_components[i];
  return CStringW(m_work.data(), static_cast<int>(m_work.size()));
}

const WCHAR* OrvYPathComponents::GetFileName() const { return m_last.empty() ? nullptr : m_last.c_str(); }
