// tarvex-campaign: generates the demo campaign from content/campaign.
//   tarvex-campaign --sources DIR [--text OUT] [--graph OUT] [--preview FILE.png]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/campaign/campaign_output.h"

namespace {

// Printed on standard output when help is asked for, and on standard error when the command line
// is wrong.
const char kUsage[] =
    "usage: tarvex-campaign --sources DIR [--text OUT] [--graph OUT] [--preview FILE]\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    campaign::GenerateRequest request;
    // Options are read in pairs, and the loop stops before an option that has no value. With
    // "--sources a --text", argc is 4: only the first pair is read, and the even argc then leads
    // to the usage text below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--sources") {
            request.sources = argv[i + 1];
        } else if (option == "--text") {
            request.text_dir = argv[i + 1];
        } else if (option == "--graph") {
            request.graph_dir = argv[i + 1];
        } else if (option == "--preview") {
            request.preview = argv[i + 1];
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    // The program name plus whole pairs makes argc odd, so an even count means a value is missing.
    // Nothing is generated in that case.
    if (request.sources.empty() || argc % 2 == 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<std::string> problems;
    // Status 1 means that the generation failed, with one line for each problem; status 2 is kept
    // for a wrong command line.
    if (!campaign::Generate(request, problems)) {
        for (const std::string& p : problems) std::fprintf(stderr, "campaign: %s\n", p.c_str());
        return 1;
    }
    return 0;
}
