#pragma once
// The engine's XML reader: a small read-only document model. Names are
// matched exactly by the plain calls and without regard to case by the
// "Upper" calls. Files are UTF-8 and are read through the engine's file
// system (packs, case-blind names, backslash paths).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

class TiXmlElement;

class TiXmlAttribute {
 public:
  TiXmlAttribute(std::string name, std::string value);

  const std::string& Name() const { return mName; }
  const std::string& Value() const { return mValue; }  // UTF-8
  std::wstring NameW() const;
  std::wstring ValueUtf8() const;  // the value as wide text
  // Leading number of the value as the C library reads it; 0 when none.
  int IntValue() const;
  float FloatValue() const;
  double DoubleValue() const;

 private:
  std::string mName;
  std::string mValue;
};

class TiXmlAttributeSet {
 public:
  const TiXmlAttribute* Find(std::string_view name) const;
  const TiXmlAttribute* Find(std::wstring_view name) const;
  const TiXmlAttribute* FindUpper(std::string_view name) const;
  const TiXmlAttribute* FindUpper(std::wstring_view name) const;
  const std::vector<TiXmlAttribute>& All() const { return mAttributes; }
  bool Empty() const { return mAttributes.empty(); }

  std::vector<TiXmlAttribute> mAttributes;
};

class TiXmlNode {
 public:
  virtual ~TiXmlNode();

  // Element children.
  TiXmlElement* FirstChildElement() const;
  TiXmlElement* FirstChildElement(std::string_view name) const;
  TiXmlElement* FirstChildElement(std::wstring_view name) const;
  TiXmlElement* FirstChildElementUpper(std::string_view name) const;
  TiXmlElement* FirstChildElementUpper(std::wstring_view name) const;
  // The next child element after "previous" (the first when previous is null);
  // null after the last.
  TiXmlElement* IterateChildrenElement(const TiXmlNode* previous) const;
  TiXmlElement* IterateChildrenElement(std::string_view name, const TiXmlNode* previous) const;
  TiXmlElement* IterateChildrenElementUpper(std::string_view name, const TiXmlNode* previous) const;
  TiXmlElement* IterateChildrenElementUpper(std::wstring_view name, const TiXmlNode* previous) const;
  const std::vector<std::unique_ptr<TiXmlElement>>& ChildElements() const { return mChildren; }

  TiXmlNode* Parent() const { return mParent; }
  size_t IndexInParent() const { return mIndex; }

 protected:
  friend class TiXmlDocument;
  TiXmlNode* mParent = nullptr;
  size_t mIndex = 0;  // where this node stands among its parent's children
  std::vector<std::unique_ptr<TiXmlElement>> mChildren;
};

class TiXmlElement : public TiXmlNode {
 public:
  explicit TiXmlElement(std::string name) : mName(std::move(name)) {}

  const std::string& Value() const { return mName; }  // the element name, UTF-8
  std::wstring ValueUtf8() const;                     // the element name as wide text
  const TiXmlAttributeSet& GetAttributeSet() const { return mAttributes; }
  const TiXmlAttribute* FirstAttribute() const;
  // Exact-name attribute text, or null.
  const char* Attribute(std::string_view name) const;
  // The element's own text (concatenated character data), UTF-8 and wide.
  const std::string& GetText() const { return mText; }
  std::wstring GetTextW() const;
  TiXmlElement* NextSiblingElement() const;
  TiXmlElement* NextSiblingElementUpper(std::string_view name) const;
  int Row() const { return mRow; }

 private:
  friend class TiXmlDocument;
  std::string mName;
  std::string mText;
  TiXmlAttributeSet mAttributes;
  int mRow = 0;
};

class TiXmlDocument : public TiXmlNode {
 public:
  TiXmlDocument();
  explicit TiXmlDocument(const std::wstring& path);
  explicit TiXmlDocument(const std::string& path);
  explicit TiXmlDocument(const wchar_t* path) : TiXmlDocument(std::wstring(path ? path : L"")) {}
  explicit TiXmlDocument(const char* path) : TiXmlDocument(std::string(path ? path : "")) {}

  // Reads the file named at construction. False when it is missing or
  // malformed; the reason is logged with the file name and, for a parse
  // error, the line.
  bool LoadFile();
  bool LoadFile(const std::wstring& path);
  // Parses UTF-8 text held in memory ("name" only names it in the log).
  bool Parse(std::string_view text, const std::wstring& name = L"<memory>");

  TiXmlElement* RootElement() const { return FirstChildElement(); }
  bool Error() const { return mError; }
  const std::string& ErrorDesc() const { return mErrorDesc; }
  int ErrorRow() const { return mErrorRow; }
  const std::wstring& GetFileName() const { return mPath; }

 private:
  std::wstring mPath;
  bool mError = false;
  std::string mErrorDesc;
  int mErrorRow = 0;
};

#pragma GCC visibility pop
