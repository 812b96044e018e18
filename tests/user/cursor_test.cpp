#include "tests/user/layer_fixture.h"
