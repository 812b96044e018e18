// The process entry: hands over to WinMain as Windows would. The command line
// is not read, and the window shows normally.
#include "app/win_main.h"

int main() { return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL); }
