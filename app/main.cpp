// The process entry: hands over to WinMain as Windows would. The command line
// is not read, and the window shows normally.
#include "app/win_main.h"

namespace {

// The program's own module, at the base where Windows loads an executable;
// the layer finds the embedded resources through any instance but null.
const HINSTANCE ProgramInstance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x00400000));

}  // namespace

int main() { return WinMain(ProgramInstance, nullptr, nullptr, SW_SHOWNORMAL); }
