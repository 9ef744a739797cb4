#include "OrvBasicLibs/OrvZ/OrvZXmlObject.h"

#include "OrvBasicLibs/OrvZ/OrvZListElementTemplate.h"

#include <cstring>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Gathers token bytes in chunks of 1024 and appends each full chunk to the token, so that long
// texts are appended in few steps and a token has no length limit.
class TokenChunks {
 public:
  explicit TokenChunks(OrvZString* token) : m_pToken(token) {}
  void Add(char c) {
    if (m_lUsed == kChunk) Flush();
    m_chunk[m_lUsed++] = c;
  }
  void Flush() {
    if (m_lUsed == 0) return;
    m_chunk[m_lUsed] = 0;
    *m_pToken += m_chunk;
    m_lUsed = 0;
  }

 private:
  static constexpr int32_t kChunk = 1024;
  OrvZString* m_pToken;
  char m_chunk[kChunk + 1];
  int32_t m_lUsed = 0;
};

// The next byte, moving past it; -1 at the end or when the stream fails.
int32_t Take(OrvZXmlObject::InputTextStream& in) {
  const char c = in.Peek();
  if (c == 0) return -1;
  if (in.Move(1) != 0) return -1;
  return static_cast<unsigned char>(c);
}

// True (and moved past them) when the next bytes are `word`; otherwise the position stays.
bool TakeWord(OrvZXmlObject::InputTextStream& in, const char* word) {
  int32_t taken = 0;
  for (const char* p = word; *p != 0; ++p) {
    if (in.Peek() != *p || in.Move(1) != 0) {
      if (taken > 0) in.Move(-taken);
      return false;
    }
    ++taken;
  }
  return true;
}

// Appends the string form of `text` piece to `out`; the status of the write.
int32_t Put(OrvZXmlObject::OutputTextStream& out, const OrvZString& text) { return out.Write(text); }

int32_t PutComments(OrvZXmlObject::OutputTextStream& out, OrvZListTemplate<OrvZString>& comments) {
  const int32_t n = comments.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    const OrvZString* comment = comments.GetAt(i);
    if (comment == nullptr) continue;
    OrvZString line;
    line.Format("<!--%s-->\n", comment->GetString());
    const int32_t status = Put(out, line);
    if (status != 0) return status;
  }
  return 0;
}

void MoveComments(OrvZListTemplate<OrvZString>& from, OrvZListTemplate<OrvZString>& to) {
  to = from;
  from.RemoveAll();
}

}  // namespace

OrvZXmlObject::OrvZXmlObject(const OrvZXmlObject& other)
    : OrvZXmlValue(other),
      m_attributes(other.m_attributes),
      m_children(other.m_children),
      m_commentsBeforeStart(other.m_commentsBeforeStart),
      m_commentsBeforeText(other.m_commentsBeforeText),
      m_commentsBeforeEnd(other.m_commentsBeforeEnd) {}

OrvZXmlObject& OrvZXmlObject::operator=(const OrvZXmlObject& other) {
  if (&other == this) return *this;
  OrvZXmlValue::operator=(other);
  m_attributes = other.m_attributes;
  m_children = other.m_children;
  m_commentsBeforeStart = other.m_commentsBeforeStart;
  m_commentsBeforeText = other.m_commentsBeforeText;
  m_commentsBeforeEnd = other.m_commentsBeforeEnd;
  return *this;
}

OrvZXmlObject* OrvZXmlObject::Clone() const { return new OrvZXmlObject(*this); }

void OrvZXmlObject::AddAttribute(const OrvZXmlValue& value) { m_attributes.AddTail(OrvZXmlValue(value)); }

void OrvZXmlObject::SetAttribute(const OrvZXmlValue& value) {
  OrvZXmlValue* existing = FindAttribute(value.m_strName);
  if (existing != nullptr) {
    existing->m_strValue = value.m_strValue;
  } else {
    AddAttribute(value);
  }
}

int16_t OrvZXmlObject::RemoveAttribute(const OrvZString& name) {
  const int32_t n = m_attributes.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    const OrvZXmlValue* value = m_attributes.GetAt(i);
    if (value != nullptr && value->m_strName == name) return m_attributes.RemoveAt(i);
  }
  return 1;
}

OrvZXmlValue* OrvZXmlObject::FindAttribute(const OrvZString& name) {
  const int32_t n = m_attributes.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    OrvZXmlValue* value = m_attributes.GetAt(i);
    if (value != nullptr && value->m_strName == name) return value;
  }
  return nullptr;
}

int16_t OrvZXmlObject::GetAttributeText(const OrvZString& name, OrvZString* text) {
  const OrvZXmlValue* value = FindAttribute(name);
  if (value == nullptr) return -1;
  if (text != nullptr) *text = value->m_strValue;
  return 0;
}

int32_t OrvZXmlObject::GetAttributeInt(const OrvZString& name, int32_t defaultValue) {
  const OrvZXmlValue* value = FindAttribute(name);
  if (value == nullptr) return defaultValue;
  const double number = value->GetValueNumber();
  if (!(number > -2147483649.0)) return number != number ? 0 : INT32_MIN;  // NaN gives 0
  if (number >= 2147483648.0) return INT32_MAX;
  return static_cast<int32_t>(number);
}

int32_t OrvZXmlObject::GetAttributeIntArray(const OrvZString& name, OrvZBufferINT32S& buffer) {
  const OrvZXmlValue* value = FindAttribute(name);
  if (value == nullptr) return 0;
  return value->GetValueIntArray(buffer);
}

int16_t OrvZXmlObject::GetAttributeRect(const OrvZString& name, _ORVZRECT* rect) {
  const OrvZXmlValue* value = FindAttribute(name);
  if (value == nullptr || rect == nullptr) return -1;
  OrvZBufferINT32S numbers;
  if (value->GetValueIntArray(numbers) != 4) return -1;
  rect->left = numbers.m_pData[0];
  rect->right = numbers.m_pData[1];
  rect->top = numbers.m_pData[2];
  rect->bottom = numbers.m_pData[3];
  return 0;
}

void OrvZXmlObject::AddChild(const OrvZXmlObject& child) { m_children.AddTail(child); }

int16_t OrvZXmlObject::InsertChildAt(const OrvZXmlObject& child, int32_t index) {
  if (index < 0) return -1;
  if (index < m_children.GetCount()) {
    m_children.InsertAt(index, child);
  } else {
    m_children.AddTail(child);
  }
  return 0;
}

int16_t OrvZXmlObject::RemoveChildAt(int32_t index) {
  if (index < 0 || index >= m_children.GetCount()) return -1;
  return m_children.RemoveAt(index);
}

OrvZXmlObject* OrvZXmlObject::FindChild(const OrvZString& name) {
  const int32_t n = m_children.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    OrvZXmlObject* child = m_children.GetAt(i);
    if (child != nullptr && child->m_strName == name) return child;
  }
  return nullptr;
}

void OrvZXmlObject::Reset(const OrvZString& name) {
  m_strName = name;
  m_strValue.Empty();
  m_attributes.RemoveAll();
  m_children.RemoveAll();
  m_commentsBeforeStart.RemoveAll();
  m_commentsBeforeText.RemoveAll();
  m_commentsBeforeEnd.RemoveAll();
}

int32_t OrvZXmlObject::NextToken(InputTextStream& in, OrvZString* token, bool contentMode) {
  token->Empty();
  for (;;) {
    const char c = in.Peek();
    if (c == 0) return -1;
    if (!IsBlank(c)) break;
    const int16_t moved = in.Move(1);
    if (moved != 0) return moved;
  }
  TokenChunks chunks(token);
  const char first = in.Peek();
  if (first == '"') {
    in.Move(1);
    for (;;) {
      const int32_t c = Take(in);
      if (c < 0) return -1;
      if (c == '"') break;
      chunks.Add(static_cast<char>(c));
    }
    chunks.Flush();
    return TOKEN_QUOTED;
  }
  if (first == '/' || first == '=' || first == '>') {
    in.Move(1);
    *token += first;
    return first;
  }
  if (first == '<') {
    in.Move(1);
    const char next = in.Peek();
    if (next == '/') {
      in.Move(1);
      *token = "</";
      return TOKEN_END_TAG;
    }
    if (next != '!') return TOKEN_OPEN;
    in.Move(1);
    if (TakeWord(in, "--")) {
      // The comment ends at the first "-->", even when more hyphens stand before it.
      std::string body;
      for (;;) {
        const int32_t c = Take(in);
        if (c < 0) return -1;
        body.push_back(static_cast<char>(c));
        if (body.size() >= 3 && body.compare(body.size() - 3, 3, "-->") == 0) break;
      }
      body.resize(body.size() - 3);
      *token = body.c_str();
      return TOKEN_COMMENT;
    }
    if (TakeWord(in, "DOCTYPE")) {
      // A ">" inside the bracketed internal part does not end the declaration.
      int32_t brackets = 0;
      for (;;) {
        const int32_t c = Take(in);
        if (c < 0) return -1;
        if (c == '[') ++brackets;
        if (c == ']' && brackets > 0) --brackets;
        if (c == '>' && brackets == 0) break;
        chunks.Add(static_cast<char>(c));
      }
      chunks.Flush();
      return TOKEN_COMMENT;
    }
    in.Move(-1);  // back on the "!": the text after "<" is read as a name
    return TOKEN_OPEN;
  }
  const char* delimiters = contentMode ? "\t\r\n<>" : " \t\r\n<>=/";
  for (;;) {
    const char c = in.Peek();
    if (c == 0) return -1;  // a word cut off by the end of the input
    if (std::strchr(delimiters, c) != nullptr) break;
    chunks.Add(c);
    const int16_t moved = in.Move(1);
    if (moved != 0) return moved;
  }
  chunks.Flush();
  return TOKEN_WORD;
}

int16_t OrvZXmlObject::Read(InputTextStream& in) {
  OrvZListTemplate<OrvZString> comments;
  OrvZString token;
  int32_t kind;
  for (;;) {
    kind = NextToken(in, &token, false);
    if (kind != TOKEN_COMMENT) break;
    comments.AddTail(token);
  }
  if (kind != TOKEN_OPEN) return READ_SYNTAX;
  const int16_t result = ReadElement(in, 1);
  MoveComments(comments, m_commentsBeforeStart);
  return result;
}

int16_t OrvZXmlObject::ReadElement(InputTextStream& in, int32_t depth) {
  if (depth > MAX_DEPTH) return READ_SYNTAX;
  OrvZString token;
  if (NextToken(in, &token, false) != TOKEN_WORD) return READ_SYNTAX;
  Reset(token);

  for (bool startTag = true; startTag;) {
    const int32_t kind = NextToken(in, &token, false);
    if (kind == TOKEN_WORD) {
      OrvZXmlValue attribute(token);
      if (NextToken(in, &token, false) != TOKEN_EQUALS) return READ_SYNTAX;
      const int32_t valueKind = NextToken(in, &token, false);
      if (valueKind != TOKEN_QUOTED && valueKind != TOKEN_WORD) return READ_SYNTAX;
      attribute.SetValueDecoded(token.GetString());
      m_attributes.AddTail(attribute);
    } else if (kind == TOKEN_SLASH) {
      return NextToken(in, &token, false) == TOKEN_CLOSE ? READ_OK : READ_SYNTAX;
    } else if (kind == TOKEN_CLOSE) {
      startTag = false;
    } else {
      return READ_SYNTAX;
    }
  }

  OrvZListTemplate<OrvZString> pending;
  for (;;) {
    const int32_t kind = NextToken(in, &token, true);
    if (kind < 0) return READ_ENDED;
    switch (kind) {
      case TOKEN_OPEN: {
        // The child is read in place inside a new list node, so that deep trees are not copied
        // level by level on their way up.
        auto* node = new OrvZListElementTemplate<OrvZXmlObject>(OrvZXmlObject());
        if (node == nullptr) return READ_ENDED;
        OrvZXmlObject* child = node->GetData();
        const int16_t result = child->ReadElement(in, depth + 1);
        if (result < 0) {
          delete node;
          return result;
        }
        MoveComments(pending, child->m_commentsBeforeStart);
        m_children.OrvZList::AddTail(node);
        break;
      }
      case TOKEN_COMMENT:
        pending.AddTail(token);
        break;
      case TOKEN_END_TAG:
        if (NextToken(in, &token, false) != TOKEN_WORD || !(token == m_strName)) return READ_SYNTAX;
        if (NextToken(in, &token, false) != TOKEN_CLOSE) return READ_SYNTAX;
        MoveComments(pending, m_commentsBeforeEnd);
        return READ_OK;
      case TOKEN_QUOTED:
      case TOKEN_WORD:
        if (!m_strValue.IsEmpty()) return READ_SYNTAX;  // one text run per element
        MoveComments(pending, m_commentsBeforeText);
        SetValueDecoded(token.GetString());
        break;
      default:  // a stray ">" is skipped
        break;
    }
  }
}

int32_t OrvZXmlObject::Write(OutputTextStream& out) const {
  if (m_strName.IsEmpty()) return -1;
  // The lists move their cached positions while they are walked.
  OrvZXmlObject& self = const_cast<OrvZXmlObject&>(*this);
  int32_t status = PutComments(out, self.m_commentsBeforeStart);
  if (status != 0) return status;
  const bool hasText = HasValue();
  if (m_attributes.GetCount() == 0 && m_children.GetCount() == 0 && !hasText && m_commentsBeforeEnd.GetCount() == 0) {
    OrvZString line;
    line.Format("<%s/>\n", m_strName.GetString());
    return Put(out, line);
  }
  OrvZString piece;
  piece.Format("<%s", m_strName.GetString());
  if ((status = Put(out, piece)) != 0) return status;
  const int32_t attributes = self.m_attributes.GetCount();
  for (int32_t i = 0; i < attributes; ++i) {
    const OrvZXmlValue* attribute = self.m_attributes.GetAt(i);
    if (attribute == nullptr) continue;
    piece.Format(" %s=\"%s\"", attribute->m_strName.GetString(), attribute->GetValueEscaped().GetString());
    if ((status = Put(out, piece)) != 0) return status;
  }
  if ((status = Put(out, OrvZString(">"))) != 0) return status;
  const int32_t children = self.m_children.GetCount();
  if (children > 0) {
    if ((status = Put(out, OrvZString("\n"))) != 0) return status;
    for (int32_t i = 0; i < children; ++i) {
      const OrvZXmlObject* child = self.m_children.GetAt(i);
      if (child == nullptr) continue;
      if ((status = child->Write(out)) != 0) return status;
    }
  }
  if (hasText) {
    if ((status = PutComments(out, self.m_commentsBeforeText)) != 0) return status;
    piece.Format("\"%s\"", GetValueEscaped().GetString());
    if ((status = Put(out, piece)) != 0) return status;
  }
  if ((status = PutComments(out, self.m_commentsBeforeEnd)) != 0) return status;
  piece.Format("</%s>\n", m_strName.GetString());
  return Put(out, piece);
}
