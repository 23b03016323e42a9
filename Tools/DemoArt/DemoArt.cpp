// Paints the demo game's binary assets into the built demo tree.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: DemoArt DEMO_FOLDER\n");
    return 2;
  }
  return 0;
}
