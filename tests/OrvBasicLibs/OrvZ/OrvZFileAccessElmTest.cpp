// Registration of a shared file's users with its file-access lock: adding refused while stopping,
// removal by identity, and detached users never called back.
#include "OrvBasicLibs/OrvZ/OrvZFileAccessElm.h"
#include "OrvBasicLibs/OrvZ/OrvZFileAccessLock.h"
#include "OrvBasicLibs/OrvZ/OrvZFileAccessObj.h"
#include "platform/Threads.h"

#include <gtest/gtest.h>

namespace {

class CountingUser : public OrvZFileAccessObj {
 public:
  bool SuspendAccess() override {
    ++calls;
    return answer;
  }
  int calls = 0;
  bool answer = true;
};

OrvZObjContainer<OrvZFileAccessElm> Entry(const char* text, OrvZFileAccessObj* user) {
  OrvZObjContainer<OrvZFileAccessElm> entry;
  entry.SetContents(new OrvZFileAccessElm(OrvZString(text), 0, user), sizeof(OrvZFileAccessElm));
  return entry;
}

OrvZFileAccessElm* Of(const OrvZObjContainer<OrvZFileAccessElm>& entry) {
  return static_cast<OrvZFileAccessElm*>(entry.m_pContents.load());
}

TEST(OrvZFileAccessElmTest, EntryRecordsTextAndTheCreatingThread) {
  CountingUser user;
  const auto entry = Entry("viewer", &user);
  EXPECT_STREQ(Of(entry)->m_text.GetString(), "viewer");
  EXPECT_EQ(Of(entry)->m_ulThreadId, GetCurrentThreadId());
}

TEST(OrvZFileAccessElmTest, StopFlagRefusesNewUsers) {
  OrvZFileAccessLock lock;
  CountingUser user;
  lock.m_bStop = 1;
  EXPECT_FALSE(lock.AddElm(Entry("a", &user)));
  EXPECT_EQ(lock.m_elements.GetCount(), 0);
  lock.m_bStop = 0;
  EXPECT_TRUE(lock.AddElm(Entry("a", &user)));
  EXPECT_EQ(lock.m_elements.GetCount(), 1);
}

TEST(OrvZFileAccessElmTest, RemovalFindsTheSameEntryAndDetachesIt) {
  OrvZFileAccessLock lock;
  CountingUser first;
  CountingUser second;
  const auto a = Entry("a", &first);
  const auto b = Entry("b", &second);
  ASSERT_TRUE(lock.AddElm(a));
  ASSERT_TRUE(lock.AddElm(b));
  lock.RemoveElm(a);
  EXPECT_EQ(lock.m_elements.GetCount(), 1);
  EXPECT_EQ(Of(a)->m_pAccessObj, nullptr);
  EXPECT_TRUE(lock.SuspendAll());
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 1);
  lock.RemoveElm(a);  // not registered any more: nothing happens
  EXPECT_EQ(lock.m_elements.GetCount(), 1);
}

TEST(OrvZFileAccessElmTest, SuspendAllReportsAUserThatKeepsTheFile) {
  OrvZFileAccessLock lock;
  CountingUser willing;
  CountingUser stubborn;
  stubborn.answer = false;
  ASSERT_TRUE(lock.AddElm(Entry("w", &willing)));
  ASSERT_TRUE(lock.AddElm(Entry("s", &stubborn)));
  ASSERT_TRUE(lock.AddElm(Entry("none", nullptr)));  // cannot be asked: counts as given up
  EXPECT_FALSE(lock.SuspendAll());
  EXPECT_EQ(willing.calls, 1);
  EXPECT_EQ(stubborn.calls, 1);
}

}  // namespace
