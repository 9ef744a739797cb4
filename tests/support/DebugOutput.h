// Reading what the diagnostics of the library recorded, for tests: the rows of the assert log,
// and a scratch current directory for tests that make the library write its debug file there.
// Header only: the support library does not link the library itself.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvtest {

struct AssertLogRow {
  std::string file;
  int32_t line = 0;
  int32_t count = 0;
  int32_t number = 0;
  std::string message;
};

// The rows of the assert log in its order (the header line is not a row). Messages with a line
// break are not told apart from the next row.
inline std::vector<AssertLogRow> AssertLogRows() {
  OrvZStringEx2 out;
  OrvZDebug::GetAssertLog(out, "\n");
  std::vector<AssertLogRow> rows;
  std::istringstream lines(out.GetString());
  std::string line;
  bool header = true;
  while (std::getline(lines, line)) {
    if (header) {
      header = false;
      continue;
    }
    const size_t cnt = line.find(") : Cnt=");
    const size_t paren = cnt == std::string::npos ? std::string::npos : line.rfind('(', cnt);
    if (paren == std::string::npos) continue;
    AssertLogRow row;
    row.file = line.substr(0, paren);
    row.line = std::atoi(line.c_str() + paren + 1);
    const size_t no = line.find(" No=", cnt);
    if (no == std::string::npos) continue;
    row.count = std::atoi(line.c_str() + cnt + 8);
    row.number = std::atoi(line.c_str() + no + 4);
    const size_t space = line.find(' ', no + 4);
    row.message = space == std::string::npos ? "" : line.substr(space + 1);
    rows.push_back(row);
  }
  return rows;
}

// The summed counts of the rows of `file` with `message` (null: none), at `line` or, for -1, at any
// line.
inline int32_t AssertLogCount(const char* file, int32_t line, const char* message) {
  const std::string wanted = message != nullptr ? message : "";
  int32_t count = 0;
  for (const AssertLogRow& row : AssertLogRows()) {
    if (row.file == file && (line < 0 || row.line == line) && row.message == wanted) count += row.count;
  }
  return count;
}

// A fresh temporary directory as the current directory for the life of the object, with the debug
// file closed on the way in and out, so that what a test makes the library write stays there. The
// directory and the one current before are restored and removed at the end.
class DebugFileDirectory {
 public:
  DebugFileDirectory() {
    OrvZDebug::CloseDebugFile();
    char* previous = getcwd(nullptr, 0);
    if (previous != nullptr) m_previous = previous;
    std::free(previous);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvtest-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
      m_path = pattern;
      m_entered = chdir(m_path.c_str()) == 0;
    }
  }
  ~DebugFileDirectory() {
    OrvZDebug::CloseDebugFile();
    if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) std::abort();
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  DebugFileDirectory(const DebugFileDirectory&) = delete;
  DebugFileDirectory& operator=(const DebugFileDirectory&) = delete;

  bool Entered() const { return m_entered; }
  const std::string& Path() const { return m_path; }

  // The bytes of `name` in the directory ("" when there is no such file).
  std::string Read(const std::string& name = "OrvZDebugLog0.txt") const {
    std::ifstream in(m_path + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  bool Exists(const std::string& name = "OrvZDebugLog0.txt") const {
    return std::filesystem::exists(m_path + "/" + name);
  }

 private:
  std::string m_previous;
  std::string m_path;
  bool m_entered = false;
};

}  // namespace orvtest
