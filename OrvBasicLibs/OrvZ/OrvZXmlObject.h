// The library's small XML tree: an element with a name, attributes, child elements, at most one
// text and the comments that go with them, read from and written to a text stream. Window layouts,
// tool and preset descriptions and rename and copy settings are stored with it.
//
// It reads and writes one restricted dialect: what Write produces, Read gives back as the same
// tree. There is no XML declaration, processing instruction, CDATA, namespace, character reference
// or encoding handling; text is taken byte for byte in the code page of the strings involved. An
// element's text is written between double quotes, with the five entities escaped.
//
// The two text streams are small interfaces of their own, so the tree reads from and writes to a
// string, a file or a storage alike. Neither stream is owned through them: their destructors are
// protected and not virtual.
//
// The tree owns everything in it; adding an attribute or a child stores a copy. Pointers from the
// finders stay valid until the element or list is changed. One thread reads or changes a tree at a
// time.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZXmlValue.h"

#include <cstdint>

class OrvZXmlObject : public OrvZXmlValue {
 public:
  class OutputTextStream {
   public:
    // Takes the next piece of text; 0 when it was taken.
    virtual int32_t Write(const OrvZString& text) = 0;

   protected:
    ~OutputTextStream() = default;
  };

  class InputTextStream {
   public:
    // The byte at the read position, which does not move; 0 at the end of the text.
    virtual char Peek() = 0;
    // Moves the read position by `count` (negative: back): 0, or -1 (0xFFFF) when the move would
    // leave the text, the position then staying where it was.
    virtual int16_t Move(int32_t count) = 0;

   protected:
    ~InputTextStream() = default;
  };

  // Results of Read and ReadElement.
  static constexpr int16_t READ_OK = 0;
  static constexpr int16_t READ_ENDED = -1;   // the input ended inside an element, or the stream failed
  static constexpr int16_t READ_SYNTAX = -2;  // syntax error, also nesting beyond MAX_DEPTH
  // Elements nested deeper than this are refused: the reader calls itself once per level, and a
  // hostile document must not exhaust the stack.
  static constexpr int32_t MAX_DEPTH = 256;

  // Token kinds of NextToken.
  static constexpr int32_t TOKEN_QUOTED = 'Q';
  static constexpr int32_t TOKEN_SLASH = '/';
  static constexpr int32_t TOKEN_EQUALS = '=';
  static constexpr int32_t TOKEN_CLOSE = '>';
  static constexpr int32_t TOKEN_END_TAG = 'E';  // "</"
  static constexpr int32_t TOKEN_COMMENT = 'C';  // also a DOCTYPE declaration
  static constexpr int32_t TOKEN_OPEN = '<';
  static constexpr int32_t TOKEN_WORD = 'W';

  OrvZXmlObject() = default;
  OrvZXmlObject(const OrvZXmlObject& other);
  explicit OrvZXmlObject(const OrvZString& name) : OrvZXmlValue(name) {}
  OrvZXmlObject& operator=(const OrvZXmlObject& other);
  ~OrvZXmlObject() override = default;

  // A deep copy; the caller deletes it.
  OrvZXmlObject* Clone() const override;

  // ---- attributes (copies are stored as plain values) ----
  // Appends a copy, even when the name is already present.
  void AddAttribute(const OrvZXmlValue& value);
  // Gives the first attribute of the same name the new text; appends a copy when there is none.
  void SetAttribute(const OrvZXmlValue& value);
  // 1 when no attribute has the name, else 0 with the first one removed.
  int16_t RemoveAttribute(const OrvZString& name);
  // The first attribute whose name equals `name` exactly, or null.
  OrvZXmlValue* FindAttribute(const OrvZString& name);
  // 0 with the value copied into *text, or -1 (0xFFFF) when missing.
  int16_t GetAttributeText(const OrvZString& name, OrvZString* text);
  // The attribute's number truncated toward zero; `defaultValue` when missing.
  int32_t GetAttributeInt(const OrvZString& name, int32_t defaultValue);
  // 0 when missing (buffer untouched), else GetValueIntArray of the attribute.
  int32_t GetAttributeIntArray(const OrvZString& name, OrvZBufferINT32S& buffer);
  // 0 when the value holds exactly four integers (left, right, top, bottom); otherwise -1 (0xFFFF)
  // with the rectangle unchanged.
  int16_t GetAttributeRect(const OrvZString& name, _ORVZRECT* rect);

  // ---- children (deep copies are stored) ----
  void AddChild(const OrvZXmlObject& child);
  // -1 for a negative index; otherwise the copy becomes the child at `index`, or is appended when
  // the index is not below the count; 0.
  int16_t InsertChildAt(const OrvZXmlObject& child, int32_t index);
  // -1 (0xFFFF) when out of range, else 0.
  int16_t RemoveChildAt(int32_t index);
  OrvZXmlObject* FindChild(const OrvZString& name);

  // ---- text form ----
  // Reads a document; this object receives its root element (comments before the root become its
  // comments before the start tag). READ_OK, READ_SYNTAX, or READ_ENDED. A failed read leaves
  // what was filled before the failure.
  int16_t Read(InputTextStream& in);
  // 0, the first failing write status, or -1 (0xFFFF) when this element (or a child) has no name.
  int32_t Write(OutputTextStream& out) const;

  // The reader's steps. ReadElement is called behind a "<"; `depth` is the element's nesting level
  // (the root is 1). NextToken answers a token kind (with the text in *token) or a negative status:
  // -1 at the end of the input or when the stream failed.
  int16_t ReadElement(InputTextStream& in, int32_t depth);
  static int32_t NextToken(InputTextStream& in, OrvZString* token, bool contentMode);

  OrvZListTemplate<OrvZXmlValue> m_attributes;
  OrvZListTemplate<OrvZXmlObject> m_children;
  OrvZListTemplate<OrvZString> m_commentsBeforeStart;
  OrvZListTemplate<OrvZString> m_commentsBeforeText;
  OrvZListTemplate<OrvZString> m_commentsBeforeEnd;

 private:
  void Reset(const OrvZString& name);
};
