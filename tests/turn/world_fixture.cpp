// The turn tests play on the small world of the world tests.
#include "tests/world/fixture_world.cpp"  // NOLINT(bugprone-suspicious-include)
