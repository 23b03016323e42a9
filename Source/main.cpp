// The program's entry: everything happens in WinMain.
int WinMain();

int main() { return WinMain(); }
