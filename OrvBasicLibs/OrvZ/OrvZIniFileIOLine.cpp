#include "OrvBasicLibs/OrvZ/OrvZIniFileIOLine.h"

std::string OrvZIniFileIOLine::Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::string();
  const size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

OrvZIniFileIOLine::Kind OrvZIniFileIOLine::Classify(const std::string& line, std::string* first, std::string* second) {
  first->clear();
  second->clear();
  if (line.empty() || line[0] == ';') return IGNORED;
  size_t end = line.size();
  bool inQuotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      inQuotes = !inQuotes;
    } else if (line[i] == ';' && !inQuotes) {
      end = i;
      break;
    }
  }
  const std::string text = Trim(line.substr(0, end));
  if (text.empty()) return IGNORED;
  if (text[0] == '[') {
    const size_t close = text.find(']', 1);
    *first = close == std::string::npos ? text.substr(1) : text.substr(1, close - 1);
    return HEADER;
  }
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return IGNORED;
  *first = Trim(text.substr(0, equals));
  if (first->empty()) return IGNORED;
  *second = Trim(text.substr(equals + 1));
  return KEY_VALUE;
}
