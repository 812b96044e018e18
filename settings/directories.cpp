#include "settings/directories.h"

// Filled by the start-up from the current directory.
std::string ApplicationDirectory;
