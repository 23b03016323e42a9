// Feeds arbitrary bytes to the XML reader and the data-path normaliser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TiXml/TiXml.h"
#include "qvxfile/FileSystem.h"

namespace {
void Walk(const TiXmlNode* node, int depth) {
  // Bounds the recursion, so deeply nested input cannot exhaust the stack here; the document
  // itself is depth 0.
  if (depth > 300) return;
  for (const TiXmlElement* e = node->IterateChildrenElement(nullptr); e; e = node->IterateChildrenElement(e)) {
    const TiXmlAttribute* a = e->GetAttributeSet().FindUpper("name");
    if (a) {
      (void)a->ValueUtf8();
      (void)a->IntValue();
      (void)a->FloatValue();
    }
    (void)e->FirstChildElementUpper(L"Object");
    (void)e->GetTextW();
    Walk(e, depth + 1);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  TiXmlDocument doc;
  if (doc.Parse(text, L"fuzz.xml")) Walk(&doc, 0);
  // Runs on the raw input whether or not it parsed as XML. A result without a value is accepted.
  auto path = qvxfile::NormalizeDataPath(std::string_view(text));
  if (path) {
    // A normalised name is relative and never has a ".." part.
    if (path->empty() || (*path)[0] == '/' || path->find('\\') != std::string::npos) __builtin_trap();
    // The added slashes let one search catch a ".." at either end: "a/.." becomes "/a/../". A
    // trailing slash shows up as "//".
    std::string parts = "/" + *path + "/";
    if (parts.find("/../") != std::string::npos || parts.find("//") != std::string::npos) __builtin_trap();
  }
  return 0;
}
