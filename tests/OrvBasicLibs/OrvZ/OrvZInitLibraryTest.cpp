#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZFastMathTables.h"
#include "OrvBasicLibs/OrvZ/OrvZImageFileInitFlag.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_builderLog;

void BuildFirst() { g_builderLog.push_back("first"); }
void BuildSecond() { g_builderLog.push_back("second"); }
void BuildLate() { g_builderLog.push_back("late"); }
// Registers another builder while the start-up runs (as a subsystem that brings its own
// dependency would): the start-up must not hold its list lock around the builders.
void BuildAndRegister() {
  g_builderLog.push_back("registering");
  OrvZBase::RegisterTableBuilder(&BuildLate);
}

// The entries of `log` that are among `names`, in order.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (const std::string& entry : log) {
    if (std::find(names.begin(), names.end(), entry) != names.end()) kept.push_back(entry);
  }
  return kept;
}

std::string CurrentLocale(int category) {
  const char* name = std::setlocale(category, nullptr);
  return name != nullptr ? name : "";
}

std::string FormatGlobal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// Puts the process's locale and one environment variable back as they were.
class GlobalLocaleRestorer {
 public:
  explicit GlobalLocaleRestorer(const char* variable) : m_variable(variable), m_locale(CurrentLocale(LC_ALL)) {
    if (const char* value = std::getenv(variable)) m_value = value;
  }
  ~GlobalLocaleRestorer() {
    if (m_value) {
      setenv(m_variable, m_value->c_str(), 1);
    } else {
      unsetenv(m_variable);
    }
    std::setlocale(LC_ALL, m_locale.c_str());
  }

 private:
  const char* m_variable;
  std::string m_locale;
  std::optional<std::string> m_value;
};

bool CommaLocaleInstalled() {
  const locale_t probe = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
  if (probe == static_cast<locale_t>(0)) return false;
  freelocale(probe);
  return true;
}

}  // namespace

TEST(OrvZInitLibraryTest, SucceedsOnEveryCallAndSetsUpTheLibrary) {
  GlobalLocaleRestorer restore("LC_ALL");
  EXPECT_EQ(OrvZBase::InitLibrary(), 0);
  EXPECT_EQ(OrvZBase::InitLibrary(), 0);
  EXPECT_TRUE(OrvZImageFileIsInitialized());
  EXPECT_EQ(OrvZFastSqrtTable[65025], 255);
  EXPECT_EQ(OrvZFastDiv255Table[256], 2);
  EXPECT_EQ(CurrentLocale(LC_NUMERIC), "C");
}

// The registry is process-wide and other tests register builders too, so each test looks only at
// the entries of its own builders.
TEST(OrvZInitLibraryTest, RegisteredBuildersRunOnEveryStartUpInRegistrationOrder) {
  GlobalLocaleRestorer restore("LC_ALL");
  EXPECT_EQ(OrvZBase::RegisterTableBuilder(&BuildFirst), 0);
  EXPECT_EQ(OrvZBase::RegisterTableBuilder(&BuildSecond), 0);
  EXPECT_EQ(OrvZBase::RegisterTableBuilder(&BuildFirst), 0);  // keeps its first place
  EXPECT_EQ(OrvZBase::RegisterTableBuilder(nullptr), static_cast<int16_t>(0xFFFF));

  for (int run = 0; run < 2; ++run) {
    g_builderLog.clear();
    ASSERT_EQ(OrvZBase::InitLibrary(), 0);
    EXPECT_EQ(Only(g_builderLog, {"first", "second"}), (std::vector<std::string>{"first", "second"})) << run;
  }
}

TEST(OrvZInitLibraryTest, ABuilderMayRegisterAnotherWhileTheStartUpRuns) {
  GlobalLocaleRestorer restore("LC_ALL");
  ASSERT_EQ(OrvZBase::RegisterTableBuilder(&BuildAndRegister), 0);
  g_builderLog.clear();
  ASSERT_EQ(OrvZBase::InitLibrary(), 0);
  // The builder registered during the run comes in on the next one at the latest, after its
  // registrar.
  g_builderLog.clear();
  ASSERT_EQ(OrvZBase::InitLibrary(), 0);
  EXPECT_EQ(Only(g_builderLog, {"registering", "late"}), (std::vector<std::string>{"registering", "late"}));
}

TEST(OrvZInitLibraryTest, SucceedsAndWritesNumbersWithAPointUnderACommaThreadLocale) {
  GlobalLocaleRestorer restore("LC_ALL");
  orvtest::CommaLocaleScope comma;
  if (!comma.Active()) GTEST_SKIP() << "locale de_DE.UTF-8 is not available";
  EXPECT_EQ(OrvZBase::InitLibrary(), 0);
  OrvZString text;
  text.Format("%.15g;%.15g", 0.1, -1234.5);
  EXPECT_STREQ(text.GetString(), "0.1;-1234.5");
}

// A user whose desktop locale writes a decimal comma: the start-up takes that locale for texts
// and dates but keeps numbers in the "C" form, and it does not fail for want of a locale name that
// only another system knows.
TEST(OrvZInitLibraryTest, AUserCommaLocaleNeverReachesTheNumericCategory) {
  if (!CommaLocaleInstalled()) GTEST_SKIP() << "locale de_DE.UTF-8 is not available";
  GlobalLocaleRestorer restore("LC_ALL");
  setenv("LC_ALL", "de_DE.UTF-8", 1);

  ASSERT_EQ(OrvZBase::InitLibrary(), 0);
  EXPECT_EQ(CurrentLocale(LC_NUMERIC), "C");
  EXPECT_EQ(CurrentLocale(LC_CTYPE), "de_DE.UTF-8");
  EXPECT_EQ(CurrentLocale(LC_TIME), "de_DE.UTF-8");
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  EXPECT_EQ(FormatGlobal(2.5), "2.5");
  EXPECT_DOUBLE_EQ(std::atof("2.5"), 2.5);

  // A later start-up of another module finds the numbers still in the "C" form.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  ASSERT_EQ(FormatGlobal(2.5), "2,5");
  ASSERT_EQ(OrvZBase::InitLibrary(), 0);
  EXPECT_EQ(FormatGlobal(2.5), "2.5");
}
