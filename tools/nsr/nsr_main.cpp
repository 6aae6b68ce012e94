// tarvex-nsr: the archive tool for modders and for the content build.
#include <iostream>
#include <string>
#include <vector>

#include "tools/nsr/nsr_commands.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  tarvex-nsr pack OUT.nsr PATH...        pack files, or the files of folders\n"
    "                                         (sorted by name; dot files skipped)\n"
    "  tarvex-nsr list ARCHIVE                one member a line: name, size, offset\n"
    "  tarvex-nsr extract ARCHIVE [NAME...] [-o DIR]\n"
    "                                         write members (all without NAME) to DIR\n"
    "  tarvex-nsr verify ARCHIVE              check the structure and every member\n";

// The status 2 sets a wrong command line apart from the 0 and 1 that the commands themselves
// return.
int Usage(const std::string& problem) {
    std::cerr << "tarvex-nsr: " << problem << "\n" << kUsage;
    return 2;
}

}  // namespace

// Takes the command word off the front of the arguments and checks the count that command needs
// before calling it, so the commands can rely on having their archive and path arguments. The
// command's status becomes the exit status.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command given");
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "help" || command == "--help" || command == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "pack") {
        if (args.size() < 2) return Usage("pack needs an output archive and at least one path");
        // Copied before the erase, which moves the remaining paths down over this element.
        const std::string out = args[0];
        args.erase(args.begin());
        return PackCommand(out, args, std::cout, std::cerr);
    }
    if (command == "list") {
        if (args.size() != 1) return Usage("list needs exactly one archive");
        return ListCommand(args[0], std::cout, std::cerr);
    }
    if (command == "verify") {
        if (args.size() != 1) return Usage("verify needs exactly one archive");
        return VerifyCommand(args[0], std::cout, std::cerr);
    }
    if (command == "extract") {
        std::string out_dir = ".";
        std::vector<std::string> rest;
        // The option may stand before, between or after the names, and the last one given wins.
        // "a.nsr x.bmp -o d" leaves a.nsr and x.bmp in rest and sets out_dir to d.
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "-o") {
                if (i + 1 >= args.size()) return Usage("-o needs a folder");
                out_dir = args[++i];
            } else {
                rest.push_back(args[i]);
            }
        }
        if (rest.empty()) return Usage("extract needs an archive");
        const std::string archive = rest[0];
        // With the archive taken off, an empty rest asks ExtractCommand for the whole archive.
        rest.erase(rest.begin());
        return ExtractCommand(archive, rest, out_dir, std::cout, std::cerr);
    }
    return Usage("unknown command \"" + command + "\"");
}
