#pragma once
// The gallery's first effects room (Back_Fx_Basics.xml): its backdrop, the
// frames of its animations and loops, the flip-book's numbered pictures and
// the spark of its particle pool (DemoFxBasics.cpp). False when a file
// cannot be written.
#include <string>

bool WriteDemoFxBasics(const std::string& demoFolder);
