#pragma once
// The single-instance guard: a lock on a file that the system releases when the
// process ends, however it ends. The lock file lies in the user's runtime folder
// ($XDG_RUNTIME_DIR), or in /tmp with the user id in its name.

#include <string>

// Takes the lock `name` ("hTarvex1942") for the rest of the process's life. False
// when another process holds it. When the lock file cannot be made at all, the
// program runs anyway (true): a missing guard is better than a game that won't start.
bool AcquireInstanceLock(const std::string& name);
// The same with the lock file "<name>.lock" in `folder`.
bool AcquireInstanceLockIn(const std::string& folder, const std::string& name);
