// Developer commands of the story: moving through the steps by hand and
// re-reading the episode definitions while the game runs.
#include "AppConfig.h"
#include "GameStates.h"
#include "Helpers.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxgame/GameCore.h"

namespace {

enum : int {
  VK_F1_KEY = 112,
  VK_E_KEY = 69,
  VK_R_KEY = 82,
  VK_L_KEY = 76,
  VK_ADD_KEY = 107,
  VK_SUBTRACT_KEY = 109,
  VK_NUMPAD0_KEY = 96,
};

// The console lines that ReadDebugKeys accepts as step commands. They are split at spaces later,
// so their words must be ones ExecDebugCommand compares against.
const wchar_t* const kCommands[] = {L"next episod", L"next rolik", L"prew episod", L"prew rolik",
                                    L"next",        L"prew",       L"beg",         L"reload"};

bool IsCalculate(const SStepInfo& step) { return step.IsLevelNoCase(L"CalculateEpisod"); }

bool TypeMatches(const SStepInfo& step, int type) { return type == kAnyStepType || step.Type == type; }

}  // namespace

// A true result makes Update return at once, so the state machine does not also run in the frame
// that carried out a command. Step commands come first; other console text goes to the chapter,
// and only in LS_EPISOD.
bool CLogic::ProcessDebugInput() {
  if (mGameState != GS_GAME || !ConfigApp.GetCheatOn()) return false;
  std::wstring command;
  std::vector<std::wstring> words;
  if (ReadDebugKeys(command)) {
    SplitString(command, L" ", words);
    return ExecDebugCommand(words);
  }
  if (!Host.ConsoleCommand) return false;
  SplitString(Host.ConsoleCommand(), L" ", words);
  if (State == LS_EPISOD && Episod) return Episod->DebugCommand(words);
  return false;
}

// The key combinations need F1 held. When they give nothing, the console line is compared as a
// whole with kCommands. On false, command is left empty.
bool CLogic::ReadDebugKeys(std::wstring& command) {
  command.clear();
  const qvxcore::CInputSystem* input = Host.Core ? Host.Core->GetInput() : nullptr;
  if (input && input->IsVKey(VK_F1_KEY, qvxcore::INPUT_HELD)) {
    const bool e = input->IsVKey(VK_E_KEY, qvxcore::INPUT_HELD);
    const bool r = input->IsVKey(VK_R_KEY, qvxcore::INPUT_HELD);
    const bool plus = input->IsVKey(VK_ADD_KEY, qvxcore::INPUT_PRESSED);
    const bool minus = input->IsVKey(VK_SUBTRACT_KEY, qvxcore::INPUT_PRESSED);
    // Combinations with E or R are tested before plain plus and minus; otherwise F1+E+plus would
    // already match "next" and never reach "next episod".
    if (e && plus)
      command = L"next episod";
    else if (r && plus)
      command = L"next rolik";
    else if (e && minus)
      command = L"prew episod";
    else if (r && minus)
      command = L"prew rolik";
    else if (plus)
      command = L"next";
    else if (minus)
      command = L"prew";
    else if (input->IsVKey(VK_NUMPAD0_KEY, qvxcore::INPUT_PRESSED))
      command = L"beg";
    else if (input->IsVKey(VK_L_KEY, qvxcore::INPUT_PRESSED))
      command = L"reload";
    if (!command.empty()) return true;
  }
  if (Host.ConsoleCommand) {
    const std::wstring console = Host.ConsoleCommand();
    for (const wchar_t* c : kCommands)
      if (qvxcore::SameNameNoCase(console, c)) {
        command = c;
        return true;
      }
  }
  return false;
}

bool CLogic::ExecDebugCommand(const std::vector<std::wstring>& words) {
  if (words.empty()) return false;
  const std::wstring& verb = words[0];
  const bool next = qvxcore::SameNameNoCase(verb, L"next");
  if (next || qvxcore::SameNameNoCase(verb, L"prew")) {
    mFadingRolik = nullptr;
    const int direction = next ? 1 : -1;
    if (words.size() < 2)
      JumpSteps(kAnyStepType, direction);
    else if (qvxcore::SameNameNoCase(words[1], L"episod"))
      JumpSteps(STEP_LEVEL, direction);
    else if (qvxcore::SameNameNoCase(words[1], L"rolik"))
      JumpSteps(STEP_ROLIK, direction);
  } else if (qvxcore::SameNameNoCase(verb, L"beg")) {
    mFadingRolik = nullptr;
    mCurrentUser.GhostsFound = 0;
    JumpSteps(kAnyStepType, 0);
  } else if (qvxcore::SameNameNoCase(verb, L"reload")) {
    mFadingRolik = nullptr;
    ReloadFromLogicXml();
  }
  return true;
}

// Returns the index of the step to jump to, or -1 when there is none. CalculateEpisod steps are
// never targets, because an InitEpisod step builds its chapter and runs on into the following step
// by itself. Direction 0 begins at CurrentStep, so it restarts that step or falls back to the
// nearest match before it.
int CLogic::FindJumpTarget(int type, int direction) const {
  const int count = static_cast<int>(Steps.size());
  auto step = [&](int i) -> const SStepInfo& { return Steps[static_cast<size_t>(i)]; };
  if (direction > 0) {
    if (CurrentStep < 0 || CurrentStep >= count - 1) return -1;
    for (int i = CurrentStep + 1; i < count; ++i)
      if (TypeMatches(step(i), type) && !IsCalculate(step(i))) return i;
    return -1;
  }
  if (direction < 0) {
    if (CurrentStep <= 0 || CurrentStep >= count) return -1;
    bool passedInit = false;
    for (int i = CurrentStep - 1; i >= 0; --i) {
      const SStepInfo& s = step(i);
      if (!TypeMatches(s, type)) continue;
      if (s.Type != STEP_LEVEL) return i;
      if (IsCalculate(s)) continue;
      if (s.IsLevelNoCase(L"InitEpisod")) {
        // Going back, the first InitEpisod met is passed over; from a CalculateEpisod step it is
        // the one that opened the running chapter. With steps 0 rolik, 1 Init A, 2 Calculate A, 3
        // Init B, 4 Calculate B and CurrentStep 4, index 3 is passed, 2 is skipped and 1 is
        // returned.
        if (!passedInit) {
          passedInit = true;
          continue;
        }
        return i;
      }
      return i;
    }
    return -1;
  }
  if (CurrentStep < 0 || CurrentStep >= count) return -1;
  for (int i = CurrentStep; i >= 0; --i)
    if (TypeMatches(step(i), type) && !IsCalculate(step(i))) return i;
  return -1;
}

void CLogic::JumpTo(int target, bool forward) {
  ReleaseCurrent();
  // Going forward leaves out the target, which has yet to be played. Going back includes it, so
  // its effect on the levels is undone before it starts again.
  if (forward) {
    for (int i = CurrentStep; i < target; ++i) StepForward(i);
  } else {
    for (int i = CurrentStep; i >= target; --i) StepBack(i);
  }
  mCurrentUser.Predmets.clear();
  CurrentStep = target;
  StartStep();
}

void CLogic::JumpSteps(int type, int direction) {
  // Without a step to go to, what runs keeps running: releasing it would
  // leave the machine in its state with nothing to update.
  const int target = FindJumpTarget(type, direction);
  if (target < 0) return;
  JumpTo(target, direction > 0);
}

// Swaps in new episode definitions and restarts the current chapter from its opening step; Steps
// stays as it is. Returns false at step 0, outside the list or when loading fails.
bool CLogic::ReloadFromLogicXml() {
  const int count = static_cast<int>(Steps.size());
  if (CurrentStep < 1 || CurrentStep >= count) return false;
  // A rolik or mini game is only restarted, without reading the definitions, as direction 0 picks
  // the current step itself.
  if (Steps[static_cast<size_t>(CurrentStep)].Type != STEP_LEVEL) {
    JumpSteps(kAnyStepType, 0);
    return true;
  }
  int target = -1;
  for (int i = CurrentStep; i >= 0; --i)
    if (Steps[static_cast<size_t>(i)].Type == STEP_LEVEL && !IsCalculate(Steps[static_cast<size_t>(i)])) {
      target = i;
      break;
    }
  if (target < 0) return false;
  // Read first, so a broken file leaves the running chapter as it was.
  SEpisodInfoMap infos;
  if (!::LoadLogic(kLogicFile, infos)) {
    KEST_LOG_ERROR(L"Reload logic %s", kLogicFile);
    return false;
  }
  // The new map must be in place before JumpTo, because StepBack and InitEpisod look chapters up
  // in it.
  EpisodInfos = std::move(infos);
  JumpTo(target, false);
  return true;
}
