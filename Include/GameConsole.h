#pragma once
// The developer console's shared state: the line entered this frame, which
// the shell, the game controller and the story's developer commands each
// look at for their own words.
#include <string>
#include <string_view>

// The last line entered, for the frame in which Enter was pressed.
extern std::wstring mConsoleCommand;
// The language used when texts are reloaded (empty: the default language).
extern std::wstring mLanguage;

// Whether this frame's console line is the word, without regard to case.
bool ConsoleCommandIs(std::wstring_view word);
// Reloads the texts of the language, the language textures and every text
// shown by the logic and the forms.
void ReloadLanguageTexts();
