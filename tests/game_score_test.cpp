#include "tests/rules_fixture.h"
