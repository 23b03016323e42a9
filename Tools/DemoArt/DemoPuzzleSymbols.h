#pragma once
// The gallery's rotating picture symbols (Back_55_MG7.xml): the board, the
// six symbols and the four buttons with their pressed and lit faces.
#include <string>

bool WriteDemoPuzzleSymbols(const std::string& demoFolder);
