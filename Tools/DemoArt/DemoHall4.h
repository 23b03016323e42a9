#pragma once
// The puzzles of the gallery's fourth hall: the swap, slide and order
// puzzles, each a scene of its own.
#include <string>

bool WriteDemoPuzzleSkulls(const std::string& demoFolder);
bool WriteDemoPuzzleOneStroke(const std::string& demoFolder);
bool WriteDemoPuzzleBooks(const std::string& demoFolder);
bool WriteDemoPuzzleAnimals(const std::string& demoFolder);
bool WriteDemoPuzzleCloseups(const std::string& demoFolder);
