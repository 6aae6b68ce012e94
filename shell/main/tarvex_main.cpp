// The game: one copy at a time, in its own folder, on the SDL back end.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/instance_lock.h"
#include "platform/sdl/sdl_platform.h"
#include "program_entry.h"
#include "shell/main_form.h"

int main(int argc, char** argv) {
    // A second copy ends at once, without a window or a message.
    if (!AcquireInstanceLock("hTarvex1942")) return 0;
    return RunReportingErrors([&] {
        // The game folder is the program's folder, wherever it is started from.
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec && chdir(exe.parent_path().c_str()) != 0)
            std::fprintf(stderr, "tarvex: cannot enter the game folder %s\n",
                         exe.parent_path().c_str());
        TSdlPlatform platform;
        SetPlatform(&platform);
        TStartOptions options;
        options.Args.assign(argv + 1, argv + argc);
        int code = 0;
        {
            TMainForm form(options);
            code = form.Run();
        }
        SetPlatform(nullptr);
        return code;
    });
}
