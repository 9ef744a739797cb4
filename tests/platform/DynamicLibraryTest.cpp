#include "platform/DynamicLibrary.h"

#include "platform/LastError.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using CountCall = int32_t (*)();

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

const std::string kModuleDir = ORV_TEST_MODULE_DIR;

TEST(DynamicLibraryTest, WindowsNamesFindTheLibraryBesideTheProgramOrInTheNamedFolder) {
  const std::u16string names[] = {u"PlatformTestModule.dll", u"PlatformTestModule.DLL",
                                  Wide(kModuleDir + "/PlatformTestModule.dll"),
                                  Wide(kModuleDir + "/libPlatformTestModule.so")};
  for (const std::u16string& name : names) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    HMODULE module = LoadLibraryW(name.c_str());
    ASSERT_NE(module, nullptr);
    auto answer = reinterpret_cast<int32_t (*)()>(GetProcAddress(module, "PlatformTestModule_Answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_TRUE(FreeLibrary(module));
  }
}

TEST(DynamicLibraryTest, AbsentOrBrokenLibrariesFailWithTheirReason) {
  orvtest::ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path().empty());
  orvtest::ScratchFolder::Put(scratch.PathOf("libBroken.so"), "not a library");

  struct Case {
    std::u16string name;
    DWORD error;
  };
  const Case cases[] = {
      {u"NoSuchModule.dll", ERROR_MOD_NOT_FOUND},
      {Wide(scratch.PathOf("PlatformTestModule.dll")), ERROR_MOD_NOT_FOUND},  // not in that folder
      {Wide(scratch.Path() + "/"), ERROR_MOD_NOT_FOUND},
      {Wide(scratch.Path()), ERROR_MOD_NOT_FOUND},  // a folder is no library
      {Wide(scratch.PathOf("Broken.dll")), ERROR_BAD_EXE_FORMAT},
      {u"", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadLibraryW(c.name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(DynamicLibraryTest, OnlyTheLibrarysOwnExportsAreFound) {
  HMODULE module = LoadLibraryW(u"PlatformTestModule.dll");
  ASSERT_NE(module, nullptr);
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetProcAddress(module, "PlatformTestModule_Missing"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  // The C library is a dependency of the module, not part of it.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetProcAddress(module, "malloc"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(DynamicLibraryTest, LoadsAreCountedAndTheLastFreeUnloads) {
  HMODULE first = LoadLibraryW(u"PlatformTestModule.dll");
  HMODULE second = LoadLibraryW(Wide(kModuleDir + "/PlatformTestModule.dll").c_str());
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(second, first);
  auto count = reinterpret_cast<CountCall>(GetProcAddress(first, "PlatformTestModule_CountCall"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count(), 1);
  EXPECT_TRUE(FreeLibrary(second));
  // Still loaded once: the state of the library lives on.
  count = reinterpret_cast<CountCall>(GetProcAddress(first, "PlatformTestModule_CountCall"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count(), 2);
  EXPECT_TRUE(FreeLibrary(first));

  // The last load is given back: the module is no longer known, and a new load starts afresh.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetProcAddress(first, "PlatformTestModule_CountCall"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(FreeLibrary(nullptr));

  HMODULE again = LoadLibraryW(u"PlatformTestModule.dll");
  ASSERT_NE(again, nullptr);
  count = reinterpret_cast<CountCall>(GetProcAddress(again, "PlatformTestModule_CountCall"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count(), 1);
  EXPECT_TRUE(FreeLibrary(again));
}

}  // namespace
