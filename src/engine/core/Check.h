// Two checks, for two kinds of fault.
//
//   SR_ASSERT(cond, message)      a programmer error: a null singleton, a dead handle used, an
//                                 unknown skill or arrow number, an unbound scene handle, a save
//                                 call the code should never have made. Where asserts abort, it
//                                 writes "Assert failed at file:line" with the message and aborts;
//                                 elsewhere it logs that line as an error and the call site goes on
//                                 as it says (`if (!SR_ASSERT(p, "...")) return;`).
//   SR_CHECK_DATA(cond, message)  bad data from a table, a save, the network or a file: always an
//                                 error line, and the caller goes on (what was there is kept).
//
// Both are expressions worth `cond`; the message (a std::string) is built only when cond is false.
//
// Asserts abort in a debug build (no NDEBUG) and in the sanitizer build (SR_SANITIZE), and log in
// a Release build. The game library is the same object code in the game and in the test binaries,
// so a compile definition cannot tell them apart: the test binaries switch aborting on at start
// (SetAssertsAbort, in their shared start-up file) so that a programmer error fails a test there,
// while a player's Release game logs and plays on as before.
#pragma once

#include <string>

namespace engine {

// Logs the failed assert with its place; aborts when asserts abort.
void AssertFailed(const char* file, int line, const char* condition, const std::string& message);
// Logs a bad-data error line.
void DataCheckFailed(const std::string& message);
// Whether a failed assert aborts: set by the build (see above), switched on by the test binaries.
bool AssertsAbort();
void SetAssertsAbort(bool abort);

}  // namespace engine

#define SR_ASSERT(cond, message) \
    (static_cast<bool>(cond) ? true : (::engine::AssertFailed(__FILE__, __LINE__, #cond, (message)), false))

#define SR_CHECK_DATA(cond, message) \
    (static_cast<bool>(cond) ? true : (::engine::DataCheckFailed(message), false))
