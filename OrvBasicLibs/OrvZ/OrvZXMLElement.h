// An element of the library's second XML model: a name, an ordered list of attributes and an
// ordered list of contents (text runs and sub-elements). A tree is built top-down by appending
// copies; there is no removal, search or text form here (the application's document writer walks
// names, attributes and contents in order). The plug-in launcher builds its argument files this way.
//
// The element is a shared object (OrvZObjContents) and also a content (its OrvZXMLContent side,
// kind 1, with an empty text), so it can stand in another element's content list. Everything it
// holds is its own copy: appending a child stores a deep copy, so the caller's child may then be
// changed or destroyed. Destroying an element destroys its contents, its attributes, its name, its
// content side and its shared-object base, in that order. No lock: one thread builds or reads it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZList.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZXMLContent.h"
#include "OrvBasicLibs/OrvZ/OrvZXMLElmAttribute.h"

#include <cstdint>

class OrvZXMLElement : public OrvZObjContents, public OrvZXMLContent {
 public:
  // An element with that name (text and code page copied), an empty text, no attributes or contents.
  explicit OrvZXMLElement(const OrvZString& name);
  // A deep copy: name, attributes and every content, sub-elements with their subtrees.
  OrvZXMLElement(const OrvZXMLElement& other);
  OrvZXMLElement& operator=(const OrvZXMLElement&) = delete;
  ~OrvZXMLElement() override;

  // The content side of a new deep copy.
  OrvZXMLContent* Clone() const override;
  // A new deep copy.
  virtual OrvZXMLElement* CloneElement() const;

  // Each appends a copy and answers its index (the count minus one).
  int32_t AddAttribute(const OrvZString& name, const OrvZString& value);
  int32_t AddContent(const OrvZString& text);
  // A text run is copied as text, an element's content side as a deep copy of the element.
  int32_t AddContent(const OrvZXMLContent& content);
  // The number as "%d" text in the library default code page.
  int32_t AddContent(int32_t value);

  const OrvZString& GetName() const { return m_strName; }
  int32_t GetAttributeCount() const { return m_attributes.GetCount(); }
  int32_t GetContentCount() const { return m_contents.GetCount(); }
  // Null out of range.
  OrvZXMLElmAttribute* GetAttributeAt(int32_t index);
  OrvZXMLContent* GetContentAt(int32_t index);
  // The element whose content side `content` is; null for a text run.
  static OrvZXMLElement* FromContent(OrvZXMLContent* content);

  OrvZString m_strName;
  OrvZList m_attributes;  // nodes owning one OrvZXMLElmAttribute each
  OrvZList m_contents;    // nodes owning one OrvZXMLContent each

 private:
  template <class T>
  class OwnedNode;

  void CopyFrom(const OrvZXMLElement& other);
};
