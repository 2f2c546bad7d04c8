// Where the tests find the source tree (its data/ folder, tools, scripts) and their fixtures.
// The folders are written into one generated source file of the build: no other test file's
// compile depends on where the clone lies, so a second clone is served by the compiler cache.
#pragma once

namespace qor::test {

// The source tree's top folder, absolute, without a trailing "/".
const char* SourceDir();
// tests/fixtures of the source tree, absolute, without a trailing "/".
const char* FixturesDir();

} // namespace qor::test
