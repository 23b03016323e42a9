// The item catalogues of the logic object.
#include "Logic/Logic.h"
#include "TiXml/TiXml.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"

namespace {

const TiXmlAttribute* FindAttr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}

// A missing attribute and an empty one both come back as an empty string; callers that must tell
// them apart ask FindAttr first.
std::wstring Attr(const TiXmlElement* e, const wchar_t* name) {
  const TiXmlAttribute* a = FindAttr(e, name);
  return a ? a->ValueUtf8() : std::wstring();
}

}  // namespace

// Fills the four catalogues from the children of Panel/Predmets, the tag of a child choosing its
// catalogue. They are cleared first, so a file that does not load leaves them empty and returns
// false. A document without that list counts as success.
bool CLogic::LoadPredmets(const std::wstring& path) {
  ReplacePredmets.clear();
  PushPredmets.clear();
  FindPredmets.clear();
  FreePredmets.clear();
  TiXmlDocument doc(path);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"Load file xml %s info predmet.", path.c_str());
    return false;
  }
  const TiXmlElement* panel = doc.FirstChildElementUpper(std::wstring_view(L"Panel"));
  const TiXmlElement* list = panel ? panel->FirstChildElementUpper(std::wstring_view(L"Predmets")) : nullptr;
  if (!list) return true;
  const std::wstring defPanel = Attr(list, L"Def_Key_Text");
  const std::wstring defHint = Attr(list, L"Def_Key_Text_Hint");

  for (const TiXmlElement* e = list->IterateChildrenElement(nullptr); e; e = list->IterateChildrenElement(e)) {
    if (!FindAttr(e, L"Name")) continue;
    const std::wstring name = Attr(e, L"Name");
    const std::wstring model = Attr(e, L"Model");
    const std::wstring tag = e->ValueUtf8();

    if (qvxcore::SameNameNoCase(tag, L"find")) {
      SFindPredmetInfo info;
      if (FindAttr(e, L"TextPanel")) {
        ReadTextKeyAttribute(info.TextPanelKey, e, defPanel, L"TextPanel");
        if (!IsTextKeyEmpty(info.TextPanelKey)) info.TextPanel = Text(info.TextPanelKey);
      }
      // The part count decides the form of the item: zero gives an entry without a mesh, one gives
      // a mesh with a count, and more gives a main mesh plus separate pieces in Kusoks.
      const int parts = GetCountModel(model);
      if (parts != 0) {
        if (!LoadPredmetMesh(model, info.Mesh, L"F_" + name, 3)) {
          KEST_LOG_ERROR(L"No load model for find predmet %s", name.c_str());
          continue;
        }
        if (parts == 1) {
          const TiXmlAttribute* count = FindAttr(e, L"count");
          info.Count = count ? count->IntValue() : 0;
          // A missing, zero or negative count is logged, but the item is still stored, with Count
          // 0.
          if (info.Count <= 0) {
            info.Count = 0;
            KEST_LOG_ERROR(L"Invalid count object for predmet %s", name.c_str());
          }
        } else {
          // Pieces are numbered from 1 to parts - 1: an item "cup" whose model has 4 parts asks
          // for K_cup_01, K_cup_02 and K_cup_03. A piece that fails is logged and left out, so an
          // index in Kusoks need not match the number in the name.
          for (int i = 1; i < parts; ++i) {
            const std::wstring piece = L"K_" + name + L"_0" + std::to_wstring(i);
            qvxcore::CMesh mesh;
            if (LoadPredmetMesh(model, mesh, piece, 11))
              info.Kusoks.push_back(std::move(mesh));
            else
              KEST_LOG_ERROR(L"No load model for find predmet %s kusok = %s", name.c_str(), piece.c_str());
          }
        }
      }
      FindPredmets.emplace(name, std::move(info));
    } else if (qvxcore::SameNameNoCase(tag, L"free")) {
      SPredmetInfo info;
      if (!LoadPredmetMesh(model, info.Mesh, 0, 3)) {
        KEST_LOG_ERROR(L"No load model for push predmet %s", name.c_str());
        continue;
      }
      FreePredmets.emplace(name, std::move(info));
    } else if (qvxcore::SameNameNoCase(tag, L"push")) {
      SPredmetInfo info;
      // The mesh is optional here: a Model value of zero or one character is taken as none. A
      // longer one has to load, or the item is dropped.
      if (model.size() > 1 && !LoadPredmetMesh(model, info.Mesh, 0, 1)) {
        KEST_LOG_ERROR(L"No load model for push predmet %s", name.c_str());
        continue;
      }
      if (FindAttr(e, L"TextPanel")) {
        ReadTextKeyAttribute(info.TextPanelKey, e, defPanel, L"TextPanel");
        if (!IsTextKeyEmpty(info.TextPanelKey)) info.TextPanel = Text(info.TextPanelKey);
      }
      if (FindAttr(e, L"TextLevelHint")) {
        ReadTextKeyAttribute(info.TextLevelHintKey, e, defHint, L"TextLevelHint");
        if (!IsTextKeyEmpty(info.TextLevelHintKey)) info.TextLevelHint = Text(info.TextLevelHintKey);
      }
      info.KeyTextTips = Attr(e, L"KeyTextTips");
      if (const TiXmlAttribute* count = FindAttr(e, L"Count")) info.Count = count->IntValue();
      PushPredmets.emplace(name, std::move(info));
    } else if (qvxcore::SameNameNoCase(tag, L"replace")) {
      std::vector<std::wstring> items;
      for (const TiXmlElement* p = e->IterateChildrenElementUpper(std::wstring_view(L"push"), nullptr); p;
           p = e->IterateChildrenElementUpper(std::wstring_view(L"push"), p)) {
        const std::wstring item = Attr(p, L"Name");
        if (!item.empty()) items.push_back(item);
      }
      // A replacement without a single named push child is not stored.
      if (!items.empty()) ReplacePredmets.emplace(name, std::move(items));
    }
    // Reached once for each element handled to the end; the branches that use continue pass it by.
    // A false result stops the load and leaves the entries read so far in the catalogues.
    if (!Step()) return false;
  }
  return true;
}

// An item needs both Name and NameText to be stored. Without a Predmets root the catalogue stays
// empty and the call still succeeds.
bool CLogic::LoadHogPredmets(const std::wstring& path) {
  HogPredmets.clear();
  TiXmlDocument doc(path);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"Load file xml %s info hog predmet.", path.c_str());
    return false;
  }
  const TiXmlElement* root = doc.FirstChildElementUpper(std::wstring_view(L"Predmets"));
  if (!root) return true;
  const std::wstring defSection = Attr(root, L"DefKeyValue");
  for (const TiXmlElement* e = root->IterateChildrenElementUpper(std::wstring_view(L"Predmet"), nullptr); e;
       e = root->IterateChildrenElementUpper(std::wstring_view(L"Predmet"), e)) {
    if (!FindAttr(e, L"Name") || !FindAttr(e, L"NameText")) continue;
    SHogPredmetInfo info;
    ReadTextKey(info.Key, e, defSection);
    if (!IsTextKeyEmpty(info.Key)) info.Text = Text(info.Key);
    HogPredmets.emplace(Attr(e, L"Name"), std::move(info));
  }
  return true;
}

// Gives the level hint, not the panel text. An unknown name and an item without a hint both give
// an empty string.
std::wstring CLogic::GetPushPredmetText(const std::wstring& name) const {
  auto it = PushPredmets.find(name);
  return it == PushPredmets.end() ? std::wstring() : it->second.TextLevelHint;
}
