#include "OrvBasicLibs/OrvZ/OrvZStDeleter.h"
#include "OrvBasicLibs/OrvZ/OrvZStDeleterEx.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <typeinfo>

namespace {

// How held objects were made and destroyed during one test.
struct Counts {
  int defaultConstructed = 0;
  int copyConstructed = 0;
  int assigned = 0;
  int cloned = 0;
  int destroyed = 0;
};
Counts g_counts;
bool g_refuseAllocation = false;

class Value {
 public:
  Value() { ++g_counts.defaultConstructed; }
  explicit Value(int v) : value(v) {}
  Value(const Value& other) : value(other.value) { ++g_counts.copyConstructed; }
  Value& operator=(const Value& other) {
    value = other.value;
    ++g_counts.assigned;
    return *this;
  }
  virtual ~Value() { ++g_counts.destroyed; }
  virtual Value* Clone() const {
    ++g_counts.cloned;
    return new (std::nothrow) Value(*this);
  }

  // Allocation can be refused, as when memory is short.
  static void* operator new(size_t bytes) { return ::operator new(bytes); }
  static void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
    return g_refuseAllocation ? nullptr : ::operator new(bytes, std::nothrow);
  }
  static void operator delete(void* block) noexcept { ::operator delete(block); }
  static void operator delete(void* block, const std::nothrow_t&) noexcept { ::operator delete(block); }

  int value = 0;
};

class DerivedValue : public Value {
 public:
  explicit DerivedValue(int v) : Value(v) {}
  DerivedValue(const DerivedValue&) = default;
  DerivedValue* Clone() const override {
    ++g_counts.cloned;
    return new (std::nothrow) DerivedValue(*this);
  }
};

class OrvZStDeleterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_counts = Counts{};
    g_refuseAllocation = false;
  }
  void TearDown() override { g_refuseAllocation = false; }
};

}  // namespace

TEST_F(OrvZStDeleterTest, EmptyAndNullHoldersDeleteNothing) {
  {
    OrvZStDeleter<Value> empty;
    OrvZStDeleter<Value> null(nullptr);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_FALSE(empty.m_bOwns);
    EXPECT_FALSE(null.m_bOwns);
  }
  EXPECT_EQ(g_counts.destroyed, 0);
}

TEST_F(OrvZStDeleterTest, DestructionDeletesTheHeldObjectOnce) {
  {
    OrvZStDeleter<Value> holder(new Value(7));
    EXPECT_TRUE(holder.m_bOwns);
    EXPECT_EQ(holder->value, 7);
  }
  EXPECT_EQ(g_counts.destroyed, 1);
}

TEST_F(OrvZStDeleterTest, AttachDeletesTheOldObjectAndNullLeavesTheHolderEmpty) {
  OrvZStDeleter<Value> holder(new Value(1));
  Value* second = new Value(2);
  holder.Attach(second);
  EXPECT_EQ(g_counts.destroyed, 1);
  EXPECT_EQ(holder.Get(), second);
  EXPECT_TRUE(holder.m_bOwns);
  holder.Attach(nullptr);
  EXPECT_EQ(g_counts.destroyed, 2);
  EXPECT_EQ(holder.Get(), nullptr);
  EXPECT_FALSE(holder.m_bOwns);
}

TEST_F(OrvZStDeleterTest, AttachingTheHeldObjectKeepsIt) {
  {
    OrvZStDeleter<Value> holder(new Value(5));
    holder.Attach(holder.Get());
    EXPECT_EQ(g_counts.destroyed, 0);
    EXPECT_TRUE(holder.m_bOwns);
    EXPECT_EQ(holder->value, 5);
  }
  EXPECT_EQ(g_counts.destroyed, 1);
}

TEST_F(OrvZStDeleterTest, ValueCopyHolderCopiesThePointedToObjectAtConstruction) {
  Value original(3);
  {
    OrvZStDeleterEx<Value> holder(&original);
    ASSERT_NE(holder.Get(), nullptr);
    EXPECT_NE(holder.Get(), &original);
    EXPECT_EQ(holder->value, 3);
    EXPECT_EQ(g_counts.defaultConstructed, 1);
    EXPECT_EQ(g_counts.assigned, 1);
    OrvZStDeleterEx<Value> fromNull(nullptr);
    EXPECT_EQ(fromNull.Get(), nullptr);
  }
  EXPECT_EQ(g_counts.destroyed, 1);  // the copy; the caller keeps the original
}

TEST_F(OrvZStDeleterTest, ScalarsAreCopiedByValue) {
  const int32_t number = 42;
  OrvZStDeleterEx<int32_t> holder(&number);
  OrvZStDeleterEx<int32_t> copy(holder);
  ASSERT_NE(copy.Get(), nullptr);
  EXPECT_NE(copy.Get(), holder.Get());
  EXPECT_EQ(*copy.Get(), 42);
}

TEST_F(OrvZStDeleterTest, PolymorphicCopyKeepsTheDerivedType) {
  OrvZStDeleterEx3<Value> holder(new DerivedValue(9));
  OrvZStDeleterEx3<Value> copy(holder);
  ASSERT_NE(copy.Get(), nullptr);
  EXPECT_EQ(typeid(*copy.Get()), typeid(DerivedValue));
  EXPECT_EQ(copy->value, 9);
  OrvZStDeleterEx3<Value> assigned;
  assigned = holder;
  ASSERT_NE(assigned.Get(), nullptr);
  EXPECT_EQ(typeid(*assigned.Get()), typeid(DerivedValue));
}

// The three copying forms differ only in how a copy is made; everything else they share.
namespace {
struct ValueCopy {
  using Holder = OrvZStDeleterEx<Value>;
  static Holder Make(int v) {
    const Value source(v);
    return Holder(&source);
  }
  static bool MadeOneCopy(const Counts& c) {
    return c.defaultConstructed == 1 && c.assigned == 1 && c.copyConstructed == 0 && c.cloned == 0;
  }
};
}  // namespace
namespace {
struct CopyConstruct {
  using Holder = OrvZStDeleterEx2<Value>;
  static Holder Make(int v) { return Holder(new Value(v)); }
  static bool MadeOneCopy(const Counts& c) {
    return c.copyConstructed == 1 && c.defaultConstructed == 0 && c.assigned == 0 && c.cloned == 0;
  }
};
}  // namespace
namespace {
struct CloneCopy {
  using Holder = OrvZStDeleterEx3<Value>;
  static Holder Make(int v) { return Holder(new Value(v)); }
  static bool MadeOneCopy(const Counts& c) { return c.cloned == 1 && c.defaultConstructed == 0 && c.assigned == 0; }
};
}  // namespace

template <class Form>
class OrvZStDeleterCopyTest : public OrvZStDeleterTest {};
using CopyForms = ::testing::Types<ValueCopy, CopyConstruct, CloneCopy>;
TYPED_TEST_SUITE(OrvZStDeleterCopyTest, CopyForms);

TYPED_TEST(OrvZStDeleterCopyTest, CopyOfAnEmptyHolderIsEmpty) {
  typename TypeParam::Holder empty;
  typename TypeParam::Holder copy(empty);
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_FALSE(copy.m_bOwns);
}

TYPED_TEST(OrvZStDeleterCopyTest, CopyOwnsADistinctObject) {
  auto source = std::make_unique<typename TypeParam::Holder>(TypeParam::Make(4));
  g_counts = Counts{};
  typename TypeParam::Holder copy(*source);
  EXPECT_TRUE(TypeParam::MadeOneCopy(g_counts));
  ASSERT_NE(copy.Get(), nullptr);
  EXPECT_NE(copy.Get(), source->Get());
  EXPECT_TRUE(copy.m_bOwns);
  source->Get()->value = 99;
  EXPECT_EQ(copy->value, 4);
  source.reset();
  EXPECT_EQ(copy->value, 4);
}

TYPED_TEST(OrvZStDeleterCopyTest, AssignmentReplacesTheObjectAndAnEmptySourceEmptiesTheTarget) {
  typename TypeParam::Holder target = TypeParam::Make(1);
  typename TypeParam::Holder source = TypeParam::Make(2);
  g_counts = Counts{};
  target = source;
  EXPECT_EQ(g_counts.destroyed, 1);
  EXPECT_TRUE(TypeParam::MadeOneCopy(g_counts));
  ASSERT_NE(target.Get(), nullptr);
  EXPECT_NE(target.Get(), source.Get());
  EXPECT_EQ(target->value, 2);

  typename TypeParam::Holder empty;
  target = empty;
  EXPECT_EQ(g_counts.destroyed, 2);
  EXPECT_EQ(target.Get(), nullptr);
  EXPECT_FALSE(target.m_bOwns);
}

// Deleting first and copying afterwards would copy from a deleted object.
TYPED_TEST(OrvZStDeleterCopyTest, SelfAssignmentKeepsTheObject) {
  typename TypeParam::Holder holder = TypeParam::Make(6);
  Value* held = holder.Get();
  g_counts = Counts{};
  typename TypeParam::Holder& alias = holder;
  holder = alias;
  EXPECT_EQ(holder.Get(), held);
  EXPECT_TRUE(holder.m_bOwns);
  EXPECT_EQ(holder->value, 6);
  EXPECT_EQ(g_counts.destroyed, 0);
}

TYPED_TEST(OrvZStDeleterCopyTest, CopyThatCannotBeAllocatedLeavesTheHolderEmpty) {
  typename TypeParam::Holder source = TypeParam::Make(8);
  typename TypeParam::Holder target = TypeParam::Make(1);
  g_counts = Counts{};
  g_refuseAllocation = true;
  typename TypeParam::Holder copy(source);
  target = source;
  g_refuseAllocation = false;
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_FALSE(copy.m_bOwns);
  EXPECT_EQ(target.Get(), nullptr);
  EXPECT_FALSE(target.m_bOwns);
  EXPECT_EQ(g_counts.destroyed, 1);  // the target's old object
  EXPECT_EQ(source->value, 8);
}
