#pragma once
// The demo's sounds (synthesised WAV and Ogg Vorbis, with their sound lists)
// and its video clip (Ogg Theora with a Vorbis track).
#include <string>

bool WriteDemoSounds(const std::string& demoFolder);
bool WriteDemoClip(const std::string& demoFolder);
