// Paints the demo game's binary assets (textures, models, sounds, the clip)
// into the built demo tree given as the only argument.
#include <cstdio>
#include <string>

#include "DemoChapter.h"
#include "DemoFx.h"
#include "DemoFxLightMotion.h"
#include "DemoJournal.h"
#include "DemoLoading.h"
#include "DemoMenu.h"
#include "DemoModels.h"
#include "DemoPanel.h"
#include "DemoSound.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: DemoArt DEMO_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  ok = WriteDemoTextures(folder) && ok;
  ok = WriteDemoModels(folder) && ok;
  ok = WriteDemoSounds(folder) && ok;
  ok = WriteDemoClip(folder) && ok;
  ok = WriteDemoLoading(folder) && ok;
  ok = WriteDemoMenu(folder) && ok;
  ok = WriteDemoChapter(folder) && ok;
  ok = WriteDemoJournal(folder) && ok;
  ok = WriteDemoFxLightMotion(folder) && ok;
  ok = WriteDemoFxFire(folder) && ok;
  ok = WriteDemoFxWind(folder) && ok;
  ok = WriteDemoFxWater(folder) && ok;
  ok = WriteDemoPanel(folder) && ok;  // after the models: adds to their cursor set
  return ok ? 0 : 1;
}
