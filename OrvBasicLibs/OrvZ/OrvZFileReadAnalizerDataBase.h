// The process-wide store of shared read analysers, one per name ("OpenImg-<reader>",
// "ReadImg-<reader>-<camera>", "Default"), so that every file read by the same reader for the same
// camera adds to, and plans from, one set of statistics. Elements are kept sorted by name; nothing
// removes one before the process ends, and the store itself is never destroyed, because storages
// may still hand back analysers while static objects go away.
//
// Lookup-or-insert and the report run under the store's lock for their whole length; an element's
// analyser is only ever set under it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZFileReadAnalizer.h"
#include "OrvBasicLibs/OrvZ/OrvZList.h"
#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZListSorted.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZStorage;
class OrvZStringEx2;

class OrvZFileReadAnalizerDataBase {
 public:
  // One named analyser. A copy has the same name and shares the analyser.
  class Element : public OrvZListElement {
   public:
    Element() = default;
    explicit Element(const char* name);
    Element(const Element& other);
    ~Element() override = default;
    Element& operator=(const Element&) = delete;

    // Its name is below the key's (bytes compared once both are in one code page).
    bool IsBefore(const Element& key) const;
    bool Matches(const Element& key) const;

    // "CameraName=<name>\n" and the analyser's table into *text when the analyser answers 0 (a
    // table is there). The analyser's answer; -1 without an analyser.
    int32_t MakeReport(OrvZStringEx2* text);

    OrvZString m_name;
    OrvZObjContainer<OrvZFileReadAnalizer> m_analizer;

   private:
    int32_t CompareTo(const Element& key) const;
  };

  OrvZFileReadAnalizerDataBase();
  ~OrvZFileReadAnalizerDataBase();
  OrvZFileReadAnalizerDataBase(const OrvZFileReadAnalizerDataBase&) = delete;
  OrvZFileReadAnalizerDataBase& operator=(const OrvZFileReadAnalizerDataBase&) = delete;

  // The first of the first `count` elements whose name is not below the element's.
  int32_t FindPosition(int32_t count, const Element& element);
  // Links `element` (the store's from then on) at its sorted place; -10202 when it cannot be linked
  // (it stays the caller's).
  int32_t Insert(Element* element);
  // Shares the analyser of `name` into *out, making the element and an analyser of `blockSize` when
  // they do not exist yet. 0; -1 for a null output or when the element or analyser cannot be made.
  int32_t Get(const char* name, OrvZObjContainer<OrvZFileReadAnalizer>* out, int32_t blockSize);
  // The reports of all elements whose analyser has read blocks, in name order, into *text (replacing
  // it). The number of reports; -1 for a null text.
  int32_t MakeReport(OrvZStringEx2* text);

  int32_t GetCount() const { return m_list.GetCount(); }

  // The store of the process.
  static OrvZFileReadAnalizerDataBase& GetInstance();

  OrvZListSorted<OrvZList, Element, Element> m_list;
  OrvZSemaphoreX m_lock;
};

// Gives `storage` a share of the process's analyser of `name` (null: "Default") of `blockSize` and
// switches its read analysis on. -1 for a null storage; otherwise the answer of the store's Get.
int32_t OrvZAttachFileReadAnalizer(OrvZStorage* storage, const char* name, int32_t blockSize);
// The process store's report of all analysers.
int32_t OrvZReportFileReadAnalizers(OrvZStringEx2* text);
