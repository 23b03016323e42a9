#pragma once
// Small helpers the whole game calls: random draws, rounding and splitting
// texts and paths.
#include <string>
#include <vector>

// A float in [0, 1] from the program's generator: Rand() / 32767, so both
// ends can come out.
float RandomUnit();

// A random choice among n candidates: the integer part of RandomUnit() * n,
// with a draw of exactly 1 giving n - 1. Gives -1 (and draws nothing) when
// there is no candidate (n <= 0).
int RandomIndex(int n);

// The nearest whole number; an exact half goes toward zero (2.5 -> 2,
// -2.5 -> -2).
float RoundToNearest(float x);

// Splits text at any character of delimiters. Runs of delimiters count as
// one and leading ones are skipped; a trailing run leaves one final empty
// token. An empty text gives no token. out is emptied first.
void SplitString(const std::wstring& text, const std::wstring& delimiters, std::vector<std::wstring>& out);

// Splits a path into drive (with its colon), folder (with its trailing
// separator, '\' or '/'), file name and extension (with its dot), and stores
// each part whose output is not null. Each part is cut to 259 characters.
void SplitPath(const std::wstring& path, std::wstring* drive, std::wstring* folder, std::wstring* name,
               std::wstring* extension);
