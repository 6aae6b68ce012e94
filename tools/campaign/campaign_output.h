#pragma once
// Generating the campaign: reads the sources, checks everything, and writes the
// shipped files (text and pictures) into output folders.

#include <string>
#include <vector>

namespace campaign {

struct GenerateRequest {
    std::string sources;    // content/campaign
    std::string text_dir;   // data tables, scripts, line lists, CGLIST.csv ("" = none)
    std::string graph_dir;  // map pictures ("" = none)
    std::string preview;    // PNG of the map in the owners' colours ("" = none)
};

// Returns false with the problems found; nothing is trusted when it fails.
bool Generate(const GenerateRequest& request, std::vector<std::string>& problems);

}  // namespace campaign
