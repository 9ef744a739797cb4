// Host executable: loads the program's library from its own folder and hands it the command line
// through the library's start entry.
#include <dlfcn.h>
#include <iconv.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string ExecutableFolder() {
  std::vector<char> path(PATH_MAX + 1);
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return ".";
  std::string full(path.data(), static_cast<size_t>(n));
  size_t slash = full.rfind('/');
  return slash == std::string::npos ? "." : full.substr(0, slash);
}

// UTF-8 to UTF-16 (little-endian, the machine's order); false for text that is not UTF-8.
bool Widen(const std::string& text, std::u16string* out) {
  iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::u16string buffer(text.size() + 1, u'\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* outPtr = reinterpret_cast<char*>(buffer.data());
  size_t outLeft = buffer.size() * sizeof(char16_t);
  const bool ok = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok) return false;
  buffer.resize(buffer.size() - outLeft / sizeof(char16_t));
  *out = buffer;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string library = ExecutableFolder() + "/libMIRQ64avx.so";
  void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::fprintf(stderr, "MIRQ: cannot load %s: %s\n", library.c_str(), dlerror());
    return 1;
  }
  using StartFunction = int (*)(char16_t**, int, int);
  auto start = reinterpret_cast<StartFunction>(dlsym(module, "StartKandrel"));
  if (start == nullptr) {
    std::fprintf(stderr, "MIRQ: %s has no start entry (StartKandrel); the application shell is not built yet.\n",
                 library.c_str());
    dlclose(module);
    return 1;
  }
  // The first argument is the host's full path, then the command line.
  std::vector<std::u16string> arguments(static_cast<size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    const std::string text = i == 0 ? ExecutableFolder() + "/MIRQ" : std::string(argv[i]);
    if (!Widen(text, &arguments[static_cast<size_t>(i)])) {
      std::fprintf(stderr, "MIRQ: argument %d is not UTF-8 text\n", i);
      dlclose(module);
      return 1;
    }
  }
  std::vector<char16_t*> vector;
  for (std::u16string& a : arguments) vector.push_back(a.data());
  vector.push_back(nullptr);
  const int result = start(vector.data(), static_cast<int>(arguments.size()), 1);
  dlclose(module);
  return result;
}
