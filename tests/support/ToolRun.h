// Running an independent tool from an oracle test: the command line goes through the shell (the
// tests build it from their own scratch paths, quoted), standard error is joined to the output.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace orvtest {

struct ToolResult {
  int status = -1;  // the exit status, -1 when the tool could not run or did not exit
  std::string output;
};

inline ToolResult RunTool(const std::string& command) {
  ToolResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A path as one shell word (the scratch paths the tests make hold no quote).
inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace orvtest
