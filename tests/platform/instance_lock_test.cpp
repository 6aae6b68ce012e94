// The single-instance guard between two processes.

#include "platform/common/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Runs AcquireInstanceLockIn in a child process; answers its result.
bool ChildAcquires(const std::string& folder) {
    const pid_t pid = fork();
    if (pid == 0) _exit(AcquireInstanceLockIn(folder, "hTarvex1942") ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(InstanceLock, ASecondProcessIsRefusedUntilTheFirstEnds) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tarvex-lock-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The first copy: a child that takes the lock and waits until told to end.
    int go[2], ready[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(ready), 0);
    const pid_t first = fork();
    if (first == 0) {
        const char ok = AcquireInstanceLockIn(folder, "hTarvex1942") ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        char c;
        (void)!read(go[0], &c, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    EXPECT_FALSE(ChildAcquires(folder.string())) << "a second copy must be refused";
    (void)!write(go[1], "x", 1);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(ChildAcquires(folder.string())) << "the system releases the lock with the process";
    std::filesystem::remove_all(folder);
}

TEST(InstanceLock, AFolderWithoutRightsDoesNotStopTheGame) {
    EXPECT_TRUE(AcquireInstanceLockIn("/nonexistent/folder", "hTarvex1942"));
}

}  // namespace
