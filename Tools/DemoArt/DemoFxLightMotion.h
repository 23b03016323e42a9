#pragma once
// The two effect levels of the gallery drawn by DemoFxLightMotion.cpp: the
// night room of lights (glitter, lamp, dust rays, sparks, lightning) and
// the pond of motions (animated bird, cat with its animations, sun and
// moon morphing, scrolling water with a rippling reflection, a floating
// boat, a swaying bush).
#include <string>

bool WriteDemoFxLightMotion(const std::string& demoFolder);
