#include "OrvBasicLibs/OrvZ/OrvZXMLElement.h"

// A list node that owns one heap item and deletes it with itself.
template <class T>
class OrvZXMLElement::OwnedNode : public OrvZListElement {
 public:
  explicit OwnedNode(T* item) : m_pItem(item) {}
  ~OwnedNode() override { Delete(m_pItem); }
  OwnedNode(const OwnedNode&) = delete;
  OwnedNode& operator=(const OwnedNode&) = delete;

  T* m_pItem;

 private:
  static void Delete(OrvZXMLContent* item) { delete item; }
  static void Delete(OrvZXMLElmAttribute* item) { delete item; }
};

namespace {

template <class Node>
Node* NodeAt(OrvZList& list, int32_t index) {
  return index >= 0 ? static_cast<Node*>(list.GetAt(index)) : nullptr;
}

}  // namespace

OrvZXMLElement::OrvZXMLElement(const OrvZString& name) : OrvZXMLContent(OrvZString()), m_strName(name) {
  m_lKind = KIND_ELEMENT;
  m_attributes.m_bDeleteOnDestroy = true;
  m_contents.m_bDeleteOnDestroy = true;
}

OrvZXMLElement::OrvZXMLElement(const OrvZXMLElement& other)
    : OrvZObjContents(), OrvZXMLContent(other), m_strName(other.m_strName) {
  m_lKind = KIND_ELEMENT;
  m_attributes.m_bDeleteOnDestroy = true;
  m_contents.m_bDeleteOnDestroy = true;
  CopyFrom(other);
}

OrvZXMLElement::~OrvZXMLElement() {
  m_contents.RemoveAll();
  m_attributes.RemoveAll();
}

void OrvZXMLElement::CopyFrom(const OrvZXMLElement& other) {
  auto& source = const_cast<OrvZXMLElement&>(other);  // lookups move the lists' cached positions
  for (int32_t i = 0; i < source.GetAttributeCount(); ++i) {
    const OrvZXMLElmAttribute* attribute = source.GetAttributeAt(i);
    if (attribute != nullptr) m_attributes.AddTail(new OwnedNode<OrvZXMLElmAttribute>(attribute->Clone()));
  }
  for (int32_t i = 0; i < source.GetContentCount(); ++i) {
    const OrvZXMLContent* content = source.GetContentAt(i);
    if (content != nullptr) m_contents.AddTail(new OwnedNode<OrvZXMLContent>(content->Clone()));
  }
}

OrvZXMLContent* OrvZXMLElement::Clone() const { return CloneElement(); }

OrvZXMLElement* OrvZXMLElement::CloneElement() const { return new OrvZXMLElement(*this); }

int32_t OrvZXMLElement::AddAttribute(const OrvZString& name, const OrvZString& value) {
  const OrvZXMLElmAttribute temporary(name, value);
  m_attributes.AddTail(new OwnedNode<OrvZXMLElmAttribute>(temporary.Clone()));
  return m_attributes.GetCount() - 1;
}

int32_t OrvZXMLElement::AddContent(const OrvZXMLContent& content) {
  m_contents.AddTail(new OwnedNode<OrvZXMLContent>(content.Clone()));
  return m_contents.GetCount() - 1;
}

int32_t OrvZXMLElement::AddContent(const OrvZString& text) { return AddContent(OrvZXMLContent(text)); }

int32_t OrvZXMLElement::AddContent(int32_t value) {
  OrvZString text;
  text.Format("%d", value);
  return AddContent(text);
}

OrvZXMLElmAttribute* OrvZXMLElement::GetAttributeAt(int32_t index) {
  auto* node = NodeAt<OwnedNode<OrvZXMLElmAttribute>>(m_attributes, index);
  return node != nullptr ? node->m_pItem : nullptr;
}

OrvZXMLContent* OrvZXMLElement::GetContentAt(int32_t index) {
  auto* node = NodeAt<OwnedNode<OrvZXMLContent>>(m_contents, index);
  return node != nullptr ? node->m_pItem : nullptr;
}

OrvZXMLElement* OrvZXMLElement::FromContent(OrvZXMLContent* content) {
  if (content == nullptr || content->GetKind() != KIND_ELEMENT) return nullptr;
  return static_cast<OrvZXMLElement*>(content);
}
