// Paints the demo game's binary assets (textures, models, sounds, the clip)
// into the built demo tree given as the only argument.
#include <cstdio>
#include <string>

#include "DemoChapter.h"
#include "DemoForms.h"
#include "DemoFx.h"
#include "DemoFxBasics.h"
#include "DemoFxLightMotion.h"
#include "DemoGallery.h"
#include "DemoGlints.h"
#include "DemoHall4.h"
#include "DemoJournal.h"
#include "DemoLoading.h"
#include "DemoMenu.h"
#include "DemoModels.h"
#include "DemoPanel.h"
#include "DemoPuzzleSymbols.h"
#include "DemoSound.h"

// The gallery's levels, one painter a level (Tools/DemoArt/DemoPuzzle*.cpp).
bool WriteDemoPuzzleLightning(const std::string& demoFolder);
// These painters are declared by hand, so the compiler cannot compare the lines with the
// definitions. A name or parameter list changed on one side only shows up when the program is
// linked.
bool WriteDemoPuzzleRopes(const std::string& demoFolder);
bool WriteDemoPuzzleStones(const std::string& demoFolder);
bool WriteDemoPuzzleStrips(const std::string& demoFolder);
bool WriteDemoPuzzleRingSwap(const std::string& demoFolder);
bool WriteDemoPuzzleSectors(const std::string& demoFolder);
bool WriteDemoPuzzleRingPicture(const std::string& demoFolder);
bool WriteDemoPuzzleRubies(const std::string& demoFolder);
bool WriteDemoPuzzleCrosses(const std::string& demoFolder);
bool WriteDemoPuzzleColumns(const std::string& demoFolder);
bool WriteDemoPuzzleChips(const std::string& demoFolder);
bool WriteDemoPuzzleGrapes(const std::string& demoFolder);
bool WriteDemoPuzzleWires(const std::string& demoFolder);
bool WriteDemoPuzzleGridPath(const std::string& demoFolder);
bool WriteDemoPuzzleDifferences(const std::string& demoFolder);
bool WriteDemoPuzzleMemory(const std::string& demoFolder);
bool WriteDemoPuzzleNotes(const std::string& demoFolder);
bool WriteDemoPuzzleMagnet(const std::string& demoFolder);
bool WriteDemoPuzzlePlanes(const std::string& demoFolder);
bool WriteDemoPuzzleBalance(const std::string& demoFolder);
bool WriteDemoPuzzleParchment(const std::string& demoFolder);
bool WriteDemoPuzzleTrackChips(const std::string& demoFolder);
bool WriteDemoPuzzlePonds(const std::string& demoFolder);
bool WriteDemoPuzzleKeySpot(const std::string& demoFolder);
bool WriteDemoPuzzleMirrors(const std::string& demoFolder);
// The scene painters keep the same contract as the puzzle painters: they take the demo folder and
// return false on failure, which main adds to its result.
bool WriteDemoSceneEffects(const std::string& demoFolder);
bool WriteDemoSceneTutorial(const std::string& demoFolder);
bool WriteDemoPuzzleLocks(const std::string& demoFolder);
bool WriteDemoSceneWorkshop(const std::string& demoFolder);

// Runs the painters one after another in a fixed order and sums them up in the exit code: 0 when
// all returned true, 1 when at least one returned false, 2 when no folder was given.
int main(int argc, char** argv) {
  // Only the first argument is read; further ones are ignored.
  if (argc < 2) {
    std::fprintf(stderr, "usage: DemoArt DEMO_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  // Can only go from true to false: once a painter fails, no later success sets it back.
  bool ok = true;
  // The call stands to the left of && so that it runs even after a failure. Written the other way
  // round, a false ok would skip the painter. As it is, if the sounds fail, the clip and the rest
  // are still painted and the program ends with 1.
  ok = WriteDemoTextures(folder) && ok;
  // Has to stay ahead of WriteDemoPanel, which extends what this call writes.
  ok = WriteDemoModels(folder) && ok;
  ok = WriteDemoSounds(folder) && ok;
  ok = WriteDemoClip(folder) && ok;
  ok = WriteDemoLoading(folder) && ok;
  ok = WriteDemoMenu(folder) && ok;
  ok = WriteDemoChapter(folder) && ok;
  ok = WriteDemoJournal(folder) && ok;
  ok = WriteDemoFxBasics(folder) && ok;
  ok = WriteDemoFxLightMotion(folder) && ok;
  ok = WriteDemoFxFire(folder) && ok;
  ok = WriteDemoFxWind(folder) && ok;
  ok = WriteDemoFxWater(folder) && ok;
  ok = WriteDemoPanel(folder) && ok;  // after the models: adds to their cursor set
  ok = WriteDemoGlints(folder) && ok;
  ok = WriteDemoForms(folder) && ok;
  ok = WriteDemoGallery(folder) && ok;
  ok = WriteDemoPuzzleLightning(folder) && ok;
  ok = WriteDemoPuzzleRopes(folder) && ok;
  ok = WriteDemoPuzzleStones(folder) && ok;
  // Not among the declarations above, so it comes in through an included header.
  ok = WriteDemoPuzzleSymbols(folder) && ok;
  ok = WriteDemoPuzzleStrips(folder) && ok;
  ok = WriteDemoPuzzleRingSwap(folder) && ok;
  ok = WriteDemoPuzzleSectors(folder) && ok;
  ok = WriteDemoPuzzleRingPicture(folder) && ok;
  ok = WriteDemoPuzzleRubies(folder) && ok;
  ok = WriteDemoPuzzleCrosses(folder) && ok;
  ok = WriteDemoPuzzleColumns(folder) && ok;
  ok = WriteDemoPuzzleChips(folder) && ok;
  ok = WriteDemoFxRain(folder) && ok;
  ok = WriteDemoFxAnimation(folder) && ok;
  // This painter and the four after it are also declared in headers, not in the list above.
  ok = WriteDemoPuzzleSkulls(folder) && ok;
  ok = WriteDemoPuzzleOneStroke(folder) && ok;
  ok = WriteDemoPuzzleBooks(folder) && ok;
  ok = WriteDemoPuzzleAnimals(folder) && ok;
  ok = WriteDemoPuzzleCloseups(folder) && ok;
  ok = WriteDemoPuzzleGrapes(folder) && ok;
  ok = WriteDemoPuzzleWires(folder) && ok;
  ok = WriteDemoPuzzleGridPath(folder) && ok;
  ok = WriteDemoPuzzleDifferences(folder) && ok;
  ok = WriteDemoPuzzleMemory(folder) && ok;
  ok = WriteDemoPuzzleNotes(folder) && ok;
  ok = WriteDemoPuzzleMagnet(folder) && ok;
  ok = WriteDemoPuzzlePlanes(folder) && ok;
  ok = WriteDemoPuzzleBalance(folder) && ok;
  ok = WriteDemoPuzzleParchment(folder) && ok;
  ok = WriteDemoPuzzleTrackChips(folder) && ok;
  ok = WriteDemoPuzzlePonds(folder) && ok;
  ok = WriteDemoPuzzleKeySpot(folder) && ok;
  ok = WriteDemoPuzzleMirrors(folder) && ok;
  ok = WriteDemoSceneEffects(folder) && ok;
  ok = WriteDemoSceneTutorial(folder) && ok;
  ok = WriteDemoPuzzleLocks(folder) && ok;
  // A new painter needs a call in this list as well as a declaration. A declaration alone compiles
  // without complaint and paints nothing.
  ok = WriteDemoSceneWorkshop(folder) && ok;
  // Tells the caller that something failed but not which painter it was.
  return ok ? 0 : 1;
}
