/*
 * Parses XML with pugixml and copies the result into its own tree, so the pugixml document lives
 * only as long as Parse runs. A node owns its children, while a child holds a plain pointer to its
 * parent and its index in the parent's list; sibling and iteration calls work from these two.
 * LoadFile reads the bytes and hands them to Parse, and both reset the tree and the error fields
 * first. Text is stored as UTF-8, and the wide overloads convert and forward.
 */
#include "TiXml/TiXml.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/Text.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"

namespace {

// Deeper documents are refused: no data file needs this and it keeps every
// walk over the tree (building it, destroying it) bounded.
constexpr int kMaxDepth = 256;

bool NameMatches(const std::string& name, std::string_view wanted, bool noCase) {
  return noCase ? platform::EqualsNoCase(name, wanted) : name == wanted;
}

std::string Narrow(std::wstring_view w) { return platform::ToUtf8(w); }

}  // namespace

// --- TiXmlAttribute ---------------------------------------------------------

TiXmlAttribute::TiXmlAttribute(std::string name, std::string value)
    : mName(std::move(name)), mValue(std::move(value)) {}

std::wstring TiXmlAttribute::NameW() const { return platform::FromUtf8(mName); }
std::wstring TiXmlAttribute::ValueUtf8() const { return platform::FromUtf8(mValue); }
// Reads the leading number and ignores what follows: "12px" gives 12, and text without a number
// gives 0. Where long is wider than int, larger values are clamped, so 3000000000 gives
// 2147483647.
int TiXmlAttribute::IntValue() const {
  long v = std::strtol(mValue.c_str(), nullptr, 10);
  if (v > 2147483647L) return 2147483647;
  // The lowest int is written as a subtraction because 2147483648 itself does not fit an int.
  if (v < -2147483647L - 1) return -2147483647 - 1;
  return static_cast<int>(v);
}
float TiXmlAttribute::FloatValue() const { return static_cast<float>(std::strtod(mValue.c_str(), nullptr)); }
double TiXmlAttribute::DoubleValue() const { return std::strtod(mValue.c_str(), nullptr); }

// --- TiXmlAttributeSet ------------------------------------------------------

const TiXmlAttribute* TiXmlAttributeSet::Find(std::string_view name) const {
  for (const auto& a : mAttributes)
    if (a.Name() == name) return &a;
  return nullptr;
}
const TiXmlAttribute* TiXmlAttributeSet::Find(std::wstring_view name) const { return Find(Narrow(name)); }
// Ignores case on both sides, so neither name needs to be in capitals. The first match in document
// order wins.
const TiXmlAttribute* TiXmlAttributeSet::FindUpper(std::string_view name) const {
  for (const auto& a : mAttributes)
    if (platform::EqualsNoCase(a.Name(), name)) return &a;
  return nullptr;
}
const TiXmlAttribute* TiXmlAttributeSet::FindUpper(std::wstring_view name) const { return FindUpper(Narrow(name)); }

// --- TiXmlNode --------------------------------------------------------------

TiXmlNode::~TiXmlNode() = default;

// The pointer returned stays owned by this node and dies when the document is loaded or parsed
// again.
TiXmlElement* TiXmlNode::FirstChildElement() const { return mChildren.empty() ? nullptr : mChildren.front().get(); }
TiXmlElement* TiXmlNode::FirstChildElement(std::string_view name) const {
  for (const auto& c : mChildren)
    if (c->Value() == name) return c.get();
  return nullptr;
}
TiXmlElement* TiXmlNode::FirstChildElement(std::wstring_view name) const { return FirstChildElement(Narrow(name)); }
TiXmlElement* TiXmlNode::FirstChildElementUpper(std::string_view name) const {
  for (const auto& c : mChildren)
    if (platform::EqualsNoCase(c->Value(), name)) return c.get();
  return nullptr;
}
TiXmlElement* TiXmlNode::FirstChildElementUpper(std::wstring_view name) const {
  return FirstChildElementUpper(Narrow(name));
}

namespace {
// Returns the first child after previous that satisfies pred, or starts from the first child when
// previous is null. Null means there are no more, so a loop can feed each result back in as
// previous.
template <typename Pred>
TiXmlElement* NextMatching(const std::vector<std::unique_ptr<TiXmlElement>>& children, const TiXmlNode* previous,
                           Pred pred) {
  size_t i = 0;
  if (previous) {
    // A child knows its place, so walking n children costs n steps, not n squared.
    i = previous->IndexInParent();
    // The stored index is believed only if that slot really holds previous. Otherwise the list is
    // searched, and a node from another parent ends the walk.
    if (i >= children.size() || children[i].get() != previous) {
      i = 0;
      while (i < children.size() && children[i].get() != previous) ++i;
      if (i == children.size()) return nullptr;  // not a child of this node
    }
    ++i;
  }
  for (; i < children.size(); ++i)
    if (pred(*children[i])) return children[i].get();
  return nullptr;
}
}  // namespace

TiXmlElement* TiXmlNode::IterateChildrenElement(const TiXmlNode* previous) const {
  return NextMatching(mChildren, previous, [](const TiXmlElement&) { return true; });
}
TiXmlElement* TiXmlNode::IterateChildrenElement(std::string_view name, const TiXmlNode* previous) const {
  return NextMatching(mChildren, previous, [&](const TiXmlElement& e) { return NameMatches(e.Value(), name, false); });
}
TiXmlElement* TiXmlNode::IterateChildrenElementUpper(std::string_view name, const TiXmlNode* previous) const {
  return NextMatching(mChildren, previous, [&](const TiXmlElement& e) { return NameMatches(e.Value(), name, true); });
}
TiXmlElement* TiXmlNode::IterateChildrenElementUpper(std::wstring_view name, const TiXmlNode* previous) const {
  return IterateChildrenElementUpper(Narrow(name), previous);
}

// --- TiXmlElement -----------------------------------------------------------

std::wstring TiXmlElement::ValueUtf8() const { return platform::FromUtf8(mName); }
const TiXmlAttribute* TiXmlElement::FirstAttribute() const {
  return mAttributes.mAttributes.empty() ? nullptr : &mAttributes.mAttributes.front();
}
// Null means the attribute is absent; one that is present but empty gives an empty string.
const char* TiXmlElement::Attribute(std::string_view name) const {
  const TiXmlAttribute* a = mAttributes.Find(name);
  return a ? a->Value().c_str() : nullptr;
}
std::wstring TiXmlElement::GetTextW() const { return platform::FromUtf8(mText); }
// An element without a parent has no siblings. The root's parent is the document, so the call
// works there too.
TiXmlElement* TiXmlElement::NextSiblingElement() const {
  return mParent ? mParent->IterateChildrenElement(this) : nullptr;
}
TiXmlElement* TiXmlElement::NextSiblingElementUpper(std::string_view name) const {
  return mParent ? mParent->IterateChildrenElementUpper(name, this) : nullptr;
}

// --- TiXmlDocument ----------------------------------------------------------

TiXmlDocument::TiXmlDocument() = default;
// Only notes the path; nothing is read until LoadFile.
TiXmlDocument::TiXmlDocument(const std::wstring& path) : mPath(path) {}
TiXmlDocument::TiXmlDocument(const std::string& path) : mPath(platform::FromUtf8(path)) {}

bool TiXmlDocument::LoadFile(const std::wstring& path) {
  mPath = path;
  return LoadFile();
}

// The old tree is dropped before reading, so a failed load leaves an empty document and not the
// previous content.
bool TiXmlDocument::LoadFile() {
  mChildren.clear();
  mError = false;
  mErrorDesc.clear();
  mErrorRow = 0;
  std::vector<uint8_t> bytes;
  if (mPath.empty() || !qvxfile::ReadDataFile(mPath, bytes, qvxfile::FT_XML)) {
    mError = true;
    mErrorDesc = "file not found";
    KEST_LOG_ERROR(L"XML file not found: %s", mPath.c_str());
    return false;
  }
  // The byte buffer need only last through this call, since the tree keeps its own copies of names
  // and values.
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mPath);
}

bool TiXmlDocument::Parse(std::string_view text, const std::wstring& name) {
  mChildren.clear();
  mError = false;
  mErrorDesc.clear();
  mErrorRow = 0;
  // A path set earlier is kept; name then serves only the log messages.
  if (mPath.empty()) mPath = name;

  pugi::xml_document doc;
  pugi::xml_parse_result result =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_trim_pcdata, pugi::encoding_utf8);
  if (!result) {
    mError = true;
    mErrorDesc = result.description();
    // Rows count from 1 and grow with each line break before the error offset, so an error after
    // two line breaks is reported on row 3.
    int row = 1;
    for (ptrdiff_t i = 0; i < result.offset && i < static_cast<ptrdiff_t>(text.size()); ++i)
      if (text[static_cast<size_t>(i)] == '\n') ++row;
    mErrorRow = row;
    KEST_LOG_ERROR(L"XML file %s is malformed: %hs at line %d", name.c_str(), result.description(), row);
    return false;
  }

  // Build our tree without recursion; remember each element's line.
  struct SWork {
    pugi::xml_node source;
    TiXmlNode* target;
    int depth;
  };
  // Holds source nodes still to be copied, each paired with the node that receives its children.
  // The document itself goes first at depth 0, so the root element has depth 1.
  std::vector<SWork> stack;
  stack.push_back({doc, this, 0});
  while (!stack.empty()) {
    SWork w = stack.back();
    stack.pop_back();
    // Elements at depth 256 still pass and 257 is refused. The partial tree is thrown away, which
    // leaves the targets on the stack dangling, so the function must return at once.
    if (w.depth > kMaxDepth) {
      mChildren.clear();
      mError = true;
      mErrorDesc = "nested too deeply";
      KEST_LOG_ERROR(L"XML file %s is nested too deeply", name.c_str());
      return false;
    }
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node child = w.source.first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_element) {
        // Text directly inside an element is joined across its child elements: in "<a>x<b/>y</a>"
        // the text of a is "xy". Text at document level is skipped because the document is not a
        // TiXmlElement and the cast would be invalid.
        elements.push_back(child);
      } else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && w.target != this) {
        static_cast<TiXmlElement*>(w.target)->mText += child.value();
      }
    }
    for (const auto& e : elements) {
      auto element = std::make_unique<TiXmlElement>(e.name());
      element->mParent = w.target;
      // Taken before the push, so it equals the slot the element is about to fill; NextMatching
      // depends on that.
      element->mIndex = w.target->mChildren.size();
      for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
        element->mAttributes.mAttributes.emplace_back(a.name(), a.value());
      w.target->mChildren.push_back(std::move(element));
    }
    // Each target is visited once and starts without children, so elements[i] and mChildren[i] are
    // the same element. The children are allocated singly, so the pointers stacked here survive
    // later growth of the lists.
    for (size_t i = 0; i < elements.size(); ++i)
      stack.push_back({elements[i], w.target->mChildren[i].get(), w.depth + 1});
  }
  return true;
}
