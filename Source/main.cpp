// The program's entry: everything happens in WinMain.
#include "WinMain.h"

int main() { return WinMain(); }
