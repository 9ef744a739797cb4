#include "OrvBasicLibs/OrvZ/OrvZRectList.h"

#include "OrvBasicLibs/OrvZ/OrvZBufferINT8U.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Reads move the list's cached position, which is bookkeeping of the lookups and kept under the
// cursor lock even when the list is read through a const pointer.
OrvZRectList& Cursor(const OrvZRectList& list) { return const_cast<OrvZRectList&>(list); }

OrvZRect RectOf(const OrvZListElement* element) {
  if (element == nullptr) return OrvZRect();
  const OrvZRectListElement* e = static_cast<const OrvZRectListElement*>(element);
  return OrvZRect(e->left, e->top, e->right, e->bottom);
}

void SetRect(OrvZRectListElement* element, const _ORVZRECT& r) {
  element->left = r.left;
  element->top = r.top;
  element->right = r.right;
  element->bottom = r.bottom;
}

// In 64 bits: the product of two 32-bit sides does not fit 32 bits. An empty rectangle has no
// area (a rectangle turned inside out in both directions would otherwise count a positive one).
int64_t Area(const OrvZRect& r) {
  if (r.IsEmpty()) return 0;
  return (static_cast<int64_t>(r.right) - r.left) * (static_cast<int64_t>(r.bottom) - r.top);
}

OrvZRect Bound(const OrvZRect& a, const OrvZRect& b) {
  return OrvZRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom));
}

bool Inside(const OrvZRect& r, const OrvZRect& u) {
  return r.left >= u.left && r.top >= u.top && r.right <= u.right && r.bottom <= u.bottom;
}

bool Intersects(const OrvZRect& a, const OrvZRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

OrvZRectList::OrvZRectList() = default;

OrvZRectList::~OrvZRectList() { RemoveAll(); }

OrvZRectList& OrvZRectList::s_Pool() {
  static OrvZRectList* const pool = new OrvZRectList;
  return *pool;
}

void OrvZRectList::GiveBack(const OrvZRectList* owner, OrvZListElement* element) {
  if (element == nullptr) return;
  OrvZRectList& pool = s_Pool();
  if (owner != &pool && pool.GetCount() < POOL_LIMIT) {
    pool.AddHead(element);  // keeps its old rectangle
  } else {
    delete element;
  }
}

void OrvZRectList::RemoveAll() {
  const int32_t count = GetCount();
  for (int32_t k = 0; k < count; ++k) {
    OrvZListElement* element = RemoveHead();
    if (element == nullptr) continue;  // another thread emptied the list meanwhile
    GiveBack(this, element);
  }
}

OrvZRectListElement* OrvZRectList::NewElement(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  OrvZRectListElement* element = static_cast<OrvZRectListElement*>(s_Pool().RemoveHead());
  if (element == nullptr) element = new (std::nothrow) OrvZRectListElement;
  if (element != nullptr) {
    element->left = left;
    element->top = top;
    element->right = right;
    element->bottom = bottom;
  }
  return element;
}

OrvZRectListElement* OrvZRectList::NewElement(const _ORVZRECT& r) {
  return NewElement(r.left, r.top, r.right, r.bottom);
}

OrvZRectList& OrvZRectList::operator=(const OrvZRectList& source) {
  if (&source == this) return *this;  // emptying first would lose the rectangles
  RemoveAll();
  OrvZRectList& from = Cursor(source);
  const int32_t n = from.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    OrvZRectListElement* element = NewElement(RectOf(from.GetAt(i)));
    if (element != nullptr) AddTail(element);
  }
  return *this;
}

OrvZRect OrvZRectList::GetRect(int32_t index) { return RectOf(GetAt(index)); }

OrvZRect OrvZRectList::GetBoundingRect() {
  const int32_t n = GetCount();
  if (n <= 0) return OrvZRect();
  OrvZRect bound = GetRect(0);
  for (int32_t i = 1; i < n; ++i) {
    bound = Bound(bound, GetRect(i));
    if (bound.IsEmpty()) bound = OrvZRect();
  }
  return bound;
}

void OrvZRectList::Subtract(const _ORVZRECT& cut) {
  const OrvZRect r(cut);
  if (r.IsEmpty()) return;
  const bool isPool = this == &s_Pool();
  const int32_t n = GetCount();
  for (int32_t k = 0; k < n; ++k) {
    OrvZRectListElement* element = static_cast<OrvZRectListElement*>(RemoveHead());
    if (element == nullptr) break;  // another thread emptied the list meanwhile
    const OrvZRect rect = RectOf(element);
    OrvZRect pieces[4];
    int32_t count = 0;
    if (rect.IsEmpty() || !Intersects(rect, r)) {
      pieces[count++] = rect;
    } else {
      const int32_t top = std::max(rect.top, r.top);
      const int32_t bottom = std::min(rect.bottom, r.bottom);
      if (rect.top < r.top) pieces[count++] = OrvZRect(rect.left, rect.top, rect.right, r.top);
      if (rect.left < r.left) pieces[count++] = OrvZRect(rect.left, top, r.left, bottom);
      if (rect.right > r.right) pieces[count++] = OrvZRect(r.right, top, rect.right, bottom);
      if (rect.bottom > r.bottom) pieces[count++] = OrvZRect(rect.left, r.bottom, rect.right, rect.bottom);
    }
    // The element itself carries the first piece: handing it to the pool and taking the pool's
    // head again would give the same element back, and this way the first piece never waits for
    // memory. Further pieces come from the pool (never from this list when it is the pool).
    if (count == 0) {
      GiveBack(this, element);
      continue;
    }
    SetRect(element, pieces[0]);
    AddTail(element);
    for (int32_t p = 1; p < count; ++p) {
      OrvZRectListElement* piece = isPool ? new (std::nothrow) OrvZRectListElement : NewElement(pieces[p]);
      if (piece == nullptr) continue;  // memory is short
      SetRect(piece, pieces[p]);
      AddTail(piece);
    }
  }
}

bool OrvZRectList::IsCovered(const _ORVZRECT& r) {
  OrvZRectList rest;
  if (!OrvZRect(r).IsEmpty()) {
    OrvZRectListElement* element = NewElement(r);
    if (element == nullptr) return false;  // cannot tell: the caller does the work it wanted to skip
    rest.AddTail(element);
  }
  const int32_t n = GetCount();
  for (int32_t i = 0; i < n; ++i) rest.Subtract(GetRect(i));
  return rest.GetCount() == 0;
}

int16_t OrvZRectList::Normalize(OrvZRectList* out, const OrvZRectList* in) {
  if (out == nullptr) return static_cast<int16_t>(0xFFFF);
  OrvZRectList none;
  OrvZRectList& source = in != nullptr ? Cursor(*in) : none;
  const OrvZRect bound = source.GetBoundingRect();

  // The holes: the bounding rectangle minus every rectangle of the list.
  OrvZRectList rest;
  if (!bound.IsEmpty()) {
    OrvZRectListElement* element = NewElement(bound);
    if (element == nullptr) return Merge(out, &source);  // at least the same area, unsplit
    rest.AddTail(element);
  }
  const int32_t n = source.GetCount();
  for (int32_t i = 0; i < n; ++i) rest.Subtract(source.GetRect(i));
  OrvZRectList holes;
  Merge(&holes, &rest);

  // The union: the bounding rectangle minus the holes, as non-overlapping rectangles.
  rest.RemoveAll();
  if (!bound.IsEmpty()) {
    OrvZRectListElement* element = NewElement(bound);
    if (element == nullptr) return Merge(out, &source);
    rest.AddTail(element);
  }
  const int32_t holeCount = holes.GetCount();
  for (int32_t i = 0; i < holeCount; ++i) rest.Subtract(holes.GetRect(i));
  return Merge(out, &rest);
}

int16_t OrvZRectList::Merge(OrvZRectList* out, const OrvZRectList* in) {
  if (out == nullptr) return static_cast<int16_t>(0xFFFF);
  if (in != nullptr) {
    *out = *in;
  } else {
    out->RemoveAll();
  }
  int32_t count = out->GetCount();
  if (count < 2) return 0;
  OrvZBufferINT8U markBuffer;
  unsigned char* marks = markBuffer.Alloc(count, true);  // the count never grows during the merge
  if (marks == nullptr) return 0;                        // the copy, unmerged, still covers the same area

  // Group members lie within 20 places before the first and after the second rectangle of the
  // pair, and partners are at most 9 places apart: at most 49 members.
  constexpr int32_t kWindow = 20;
  constexpr int32_t kPartners = 10;
  OrvZRect members[2 * kWindow + kPartners];

  int32_t i = 0;
  while (i < count - 1) {
    int32_t end = std::min(count, i + kPartners);
    int32_t c = i + 1;
    while (c < end) {
      const OrvZRect u = Bound(out->GetRect(i), out->GetRect(c));
      int64_t remaining = Area(u);
      const int32_t w = std::max(0, i - kWindow);
      const int32_t e = std::min(count, c + kWindow);
      std::memset(marks + w, 0, static_cast<size_t>(e - w));
      int32_t n = 0;
      int32_t last = -1;
      for (int32_t j = w; j < e; ++j) {
        const OrvZRect r = out->GetRect(j);
        if (!Inside(r, u)) continue;
        marks[j] = 1;
        members[n++] = r;
        const int64_t area = Area(r);
        if (area == remaining) {
          last = j;
          break;
        }
        remaining -= area;
      }
      // The areas add up to the bounding rectangle's. That is a tiling only when the pair itself is
      // in the group (a group that completes before the partner would be removed without the
      // bounding rectangle taking its place) and no two members overlap (overlapping members
      // would leave a hole that the bounding rectangle fills).
      bool tiles = last >= c;
      for (int32_t a = 0; tiles && a < n; ++a) {
        for (int32_t b = a + 1; tiles && b < n; ++b) tiles = !Intersects(members[a], members[b]);
      }
      if (!tiles) {
        ++c;
        continue;
      }
      // From the back, so that the indexes of the members still to be removed stay valid; the
      // bounding rectangle takes the partner's place, on the partner's element.
      int32_t removed = 0;
      for (int32_t j = last; j >= w && removed < n; --j) {
        if (marks[j] == 0) continue;
        OrvZRectListElement* element = static_cast<OrvZRectListElement*>(out->RemoveAt(j));
        ++removed;
        if (element == nullptr) continue;
        if (j == c) {
          SetRect(element, u);
          if (out->InsertAt(element, j) == 0) continue;
        }
        GiveBack(out, element);
      }
      count = out->GetCount();
      i = std::max(0, i - n);
      end = std::min(count, i + kPartners);
      c = i + 1;
    }
    ++i;
  }
  return 0;
}
