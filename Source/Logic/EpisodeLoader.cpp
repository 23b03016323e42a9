/*
 * Reads the episode files named by the logic file into a map of episodes by name. LoadLogic opens
 * the logic file and LoadEpisodes goes through its list; each episode is read by a
 * CEpisodeFileReader, which follows the files included by Level elements and gathers everything
 * into one record. Only the top file clears the record and names it, and included files add to it.
 * The step callback is asked between episodes and can stop the load.
 */
#include "Logic/EpisodeLoader.h"

#include <algorithm>
#include <vector>

#include "Logic/ActionParser.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* el, const wchar_t* name) {
  return el->GetAttributeSet().FindUpper(std::wstring_view(name));
}

// The "Value" of the first child "tag" of "el", when both are there.
bool ChildValue(const TiXmlElement* el, const wchar_t* tag, int& out) {
  const TiXmlElement* child = el->FirstChildElementUpper(std::wstring_view(tag));
  if (!child) return false;
  const TiXmlAttribute* value = Attr(child, L"Value");
  if (!value) return false;
  out = value->IntValue();
  return true;
}

// A missing value, 0 and negative numbers all give 0, so a back or region without a proper End
// counts as ended from the start.
int EndValue(const TiXmlElement* el) {
  int value = 0;
  return ChildValue(el, L"End", value) && value >= 1 ? value : 0;
}

// Beg is kept as a flag: 5 and -1 both become 1, and a missing value becomes 0.
int BegValue(const TiXmlElement* el) {
  int value = 0;
  return ChildValue(el, L"Beg", value) && value != 0 ? 1 : 0;
}

// How a file is known while it is being read: the file system's own form of
// the name, which ignores case and separators like the lookup does.
std::string FileKey(const std::wstring& path) {
  std::string key;
  if (auto normal = qvxfile::NormalizeDataPath(std::wstring_view(path)))
    key = *normal;
  else
    for (wchar_t c : path) key.push_back(static_cast<char>(c & 0x7F));
  // Lowers the Latin letters so that "Ep1.xml" and "EP1.XML" give one key. Otherwise a file that
  // includes itself in another spelling would be read again and again.
  std::transform(key.begin(), key.end(), key.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  return key;
}

void ReadBack(const TiXmlElement* backEl, const std::wstring& backName, SEpisodInfo& info, const std::wstring& file) {
  SBackProgress progress;
  SBackActions actions;
  progress.End = EndValue(backEl);
  progress.Beg = BegValue(backEl);
  LoadSadanieActions(backEl, actions.Groups, file, true);

  for (const TiXmlElement* regionEl = backEl->IterateChildrenElementUpper(std::wstring_view(L"Region"), nullptr);
       regionEl; regionEl = backEl->IterateChildrenElementUpper(std::wstring_view(L"Region"), regionEl)) {
    const TiXmlAttribute* nameAttr = Attr(regionEl, L"Name");
    if (!nameAttr) continue;
    const std::wstring region = nameAttr->ValueUtf8();
    if (region.empty()) continue;
    // Progress is noted for every named region, but a region gets an entry among the actions only
    // when it has groups. Of two regions with one name the first counts, as emplace does not
    // overwrite.
    progress.RegionEnd.emplace(region, EndValue(regionEl));
    progress.RegionBeg.emplace(region, BegValue(regionEl));
    SActionGroupMap groups;
    LoadSadanieActions(regionEl, groups, file, true);
    if (!groups.empty()) actions.Regions.emplace(region, std::move(groups));
  }

  // emplace keeps a back that is already there, so for one name the back read first wins, in the
  // actions and in the progress alike.
  info.Actions.Backs.emplace(backName, std::move(actions));
  info.Backs.emplace(backName, std::move(progress));
}

class CEpisodeFileReader {
 public:
  explicit CEpisodeFileReader(SEpisodRecord& record) : mRecord(record) {}

  bool Read(const std::wstring& file, bool top) {
    const std::wstring path = std::wstring(kEpisodesFolder) + file;
    const std::string key = FileKey(path);
    // Only files still being read are compared, not all files read so far. A file that includes
    // itself, directly or through others, is stopped, while two Level elements may both name the
    // same file.
    if (std::find(mOpen.begin(), mOpen.end(), key) != mOpen.end()) {
      KEST_LOG_ERROR(L"Episode file %s includes itself; the include is not followed", path.c_str());
      return false;
    }

    TiXmlDocument doc(path);
    if (!doc.LoadFile()) {
      KEST_LOG_ERROR(L"Load episodes file %s", path.c_str());
      return false;
    }
    const TiXmlElement* root = doc.RootElement();
    if (!root) return false;

    SEpisodInfo& info = mRecord.Info;
    if (top) {
      info.Clear();
      const TiXmlAttribute* name = Attr(root, L"Name");
      // An episode cannot be stored without a name, so the load fails here, with the record
      // already cleared.
      if (!name) return false;
      mRecord.Name = name->ValueUtf8();
      info.Name = mRecord.Name;
      info.End = 0;
    }
    int end = 0;
    // An End in an included file replaces the one read before it, as includes are read later.
    // Without an End the value stays as it was.
    if (ChildValue(root, L"End", end)) info.End = std::max(end, 0);

    LoadSadanieActions(root, info.Actions.Groups, file, top);

    // The key is on the list only while the includes are read. The failing returns all lie before
    // this point, so each push meets its pop.
    mOpen.push_back(key);
    for (const TiXmlElement* level = root->IterateChildrenElementUpper(std::wstring_view(L"Level"), nullptr); level;
         level = root->IterateChildrenElementUpper(std::wstring_view(L"Level"), level)) {
      // The result is not used: an include that cannot be read is logged and the episode goes on
      // without it. Includes come before this file's own Back elements, so an included back wins
      // over one of the same name here.
      if (const TiXmlAttribute* include = Attr(level, L"File")) Read(include->ValueUtf8(), false);
    }
    mOpen.pop_back();

    for (const TiXmlElement* back = root->IterateChildrenElementUpper(std::wstring_view(L"Back"), nullptr); back;
         back = root->IterateChildrenElementUpper(std::wstring_view(L"Back"), back)) {
      if (const TiXmlAttribute* name = Attr(back, L"Name")) ReadBack(back, name->ValueUtf8(), info, file);
    }
    return true;
  }

 private:
  SEpisodRecord& mRecord;
  std::vector<std::string> mOpen;  // the files being read, outermost first
};

}  // namespace

bool LoadEpisodeFile(const std::wstring& file, SEpisodRecord& record, bool top) {
  CEpisodeFileReader reader(record);
  return reader.Read(file, top);
}

bool LoadEpisodes(const TiXmlElement* logic, SEpisodInfoMap& infos, const FLoadStep& step) {
  if (!logic) return false;
  infos.clear();
  // One record serves all episodes, since reading a top file clears it first. The map gets a copy.
  SEpisodRecord work;
  if (step && !step()) return false;

  const TiXmlElement* list = logic->FirstChildElementUpper(std::wstring_view(L"Episodes"));
  if (!list) return true;
  for (const TiXmlElement* episode = list->IterateChildrenElementUpper(std::wstring_view(L"Episode"), nullptr); episode;
       episode = list->IterateChildrenElementUpper(std::wstring_view(L"Episode"), episode)) {
    const TiXmlAttribute* xml = Attr(episode, L"XML");
    if (!xml) continue;
    const std::wstring file = xml->ValueUtf8();
    // A broken episode is logged and skipped, so the others still load. One without backs is left
    // out without a message, and of two with the same name the first stays.
    if (!LoadEpisodeFile(file, work, true)) {
      KEST_LOG_ERROR(L"Load episodes from file xml %s", file.c_str());
    } else if (!work.Info.Backs.empty()) {
      infos.emplace(work.Name, work.Info);
    }
    // Stopping gives false, but the episodes read up to here remain in the map.
    if (step && !step()) return false;
  }
  return true;
}

bool LoadLogic(const std::wstring& path, SEpisodInfoMap& infos, const FLoadStep& step) {
  infos.clear();
  TiXmlDocument doc(path);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"Load file xml %s info sadanies.", path.c_str());
    return false;
  }
  const TiXmlElement* root = doc.FirstChildElementUpper(std::wstring_view(L"Logic"));
  // A file without a Logic root is not an error: the result is true with an empty map.
  if (!root) return true;
  return LoadEpisodes(root, infos, step);
}

// Differs from LoadLogic in its result, which tells only whether the file could be read. A load
// stopped by the step callback still gives true here.
bool ReloadLogic(const std::wstring& path, SEpisodInfoMap& infos, const FLoadStep& step) {
  infos.clear();
  TiXmlDocument doc(path);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"Load file xml %s info sadanies.", path.c_str());
    return false;
  }
  if (const TiXmlElement* root = doc.FirstChildElementUpper(std::wstring_view(L"Logic")))
    LoadEpisodes(root, infos, step);
  return true;
}
