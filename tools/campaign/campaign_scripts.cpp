/*
 * Checks the scripts, line lists and gallery list of the campaign against each other, and adds
 * what it finds to the caller's list instead of stopping at the first problem. Line lists are read
 * first for their message numbers, then scripts are split into fields and kept by file name. The
 * checks that span files come last, because they look up the numbers and lines gathered before.
 * The same source also turns UTF-8 text into the form that is shipped.
 */
#include "tools/campaign/campaign_scripts.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "media/sjis.h"
#include "script/command_names.h"
#include "script/script_line.h"
#include "tools/campaign/campaign_csv.h"
#include "tools/campaign/campaign_sources.h"

namespace campaign {

namespace {

// Changes ASCII letters alone. The bytes of a multi-byte UTF-8 character are all 0x80 or above, so
// Japanese names pass through unchanged.
std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string LeftTrim(const std::string& line) {
    // The cast matters: where char is signed, the first byte of a Japanese character would be
    // negative and be trimmed as if it were a blank.
    size_t i = 0;
    while (i < line.size() && static_cast<unsigned char>(line[i]) <= 32) ++i;
    return line.substr(i);
}

// Would the interpreter's preparation keep this line?
bool SurvivesFilter(const std::string& line) {
    // The whole line is upper-cased first, so the case a script is written in does not change the
    // answer.
    return FilterKeepsLine(Upper(line), kSceneCommandNames);
}

// Expects a head that is already upper-cased; a lower-case one would have to match the tables as
// it stands.
bool IsStatementName(const std::string& upper_head) {
    return FindKeyword(upper_head) != TKeyword::None ||
           std::find(kSceneCommandNames.begin(), kSceneCommandNames.end(), upper_head) !=
               kSceneCommandNames.end();
}

// One statement as written, before any change of case. fields[0] is never empty: the line was
// trimmed on the left and blank lines were skipped, so the checks below read its first character
// without a test.
struct ScriptLine {
    std::string file;
    int number;
    std::vector<std::string> fields;
};

class ScriptChecker {
  public:
    ScriptChecker(const ScriptTexts& files, std::vector<std::string>& problems)
        : files_(files), problems_(problems) {}

    // CheckGroup, CheckEnds and CheckGallery read the two maps that the first two loops fill, so
    // these loops must stay in front.
    void Run() {
        for (const auto& [name, text] : files_) {
            if (IsLineList(name)) CheckLineList(name, text);
        }
        for (const auto& [name, text] : files_) {
            if (!IsLineList(name) && name != "CGLIST.csv") ReadScript(name, text);
        }
        for (const char* required :
             {"mainscr.txt", "opening.txt", "mainsrf.txt", "srfオープニング.txt", "CGLIST.csv"}) {
            if (!files_.count(required)) Problem(std::string("missing ") + required);
        }
        // The main script and the files it adds run as one text: labels are shared.
        std::vector<std::string> main_group = {"mainscr.txt"};
        // The lookup creates an empty entry when the main script is absent, so the loop does
        // nothing then and CheckEnds still reports the wrong ending.
        for (const ScriptLine& line : lines_["mainscr.txt"]) {
            if (Upper(line.fields[0]) == "ADD" && line.fields.size() > 1 &&
                std::find(main_group.begin(), main_group.end(), line.fields[1]) ==
                    main_group.end()) {
                main_group.push_back(line.fields[1]);
            }
        }
        CheckGroup(main_group, "mainsrf.txt");
        CheckGroup({"opening.txt"}, "srfオープニング.txt");
        CheckEnds();
        CheckGallery();
    }

  private:
    void Problem(const std::string& text) { problems_.push_back(text); }

    void CheckLineList(const std::string& name, const std::string& text) {
        // Taking the reference creates the entry even for a list without a usable row, so later
        // checks can tell an empty list from one that does not exist.
        std::set<int>& numbers = list_numbers_[name];
        bool ended = false;
        int number = 0;
        for (const std::string& line : TextLines(text)) {
            // Counted before blank lines are skipped, so the number in a message is the line's
            // place in the file.
            ++number;
            if (line.empty()) continue;
            const std::string where = name + ":" + std::to_string(number) + ": ";
            std::vector<std::string> columns = SplitChar(line, '\t');
            if (columns.size() != 5) {
                Problem(where + "needs five tab-separated columns");
                // The row's number is not recorded, so a DISPLAYMSGG that uses it is reported as
                // well.
                continue;
            }
            for (const std::string& column : columns) {
                if (column.empty()) Problem(where + "empty column");
                if (column.find(' ') != std::string::npos)
                    Problem(where + "half-width space in a column");
            }
            const int n = std::atoi(columns[0].c_str());
            if (n == -1) ended = true;
            numbers.insert(n);
            const std::string& picture = columns[1];
            if (picture.find(':') == std::string::npos)
                Problem(where + "character picture must be slot:number");
        }
        if (!ended) Problem(name + ": no line numbered -1 ends the list");
    }

    // Splits at each single space, so two spaces in a row make an empty field: "GOTO  A" gives
    // "GOTO", "" and "A", and the jump is then looked up with an empty name. The fields are stored
    // as written and upper-cased again where they are compared.
    void ReadScript(const std::string& name, const std::string& text) {
        int number = 0;
        for (const std::string& raw : TextLines(text)) {
            ++number;
            const std::string line = LeftTrim(raw);
            if (line.empty() || line.rfind("//", 0) == 0) continue;
            const std::string where = name + ":" + std::to_string(number) + ": ";
            std::vector<std::string> fields = SplitChar(line, ' ');
            // Twelve fields are the statement name and eleven arguments.
            if (fields.size() > 12) Problem(where + "more than eleven arguments");
            for (const std::string& field : fields) {
                // Measured in the shipped encoding: 32 kana take 96 bytes in UTF-8 but 64 in
                // Shift-JIS, which just fits.
                if (Utf8ToSjis(field).size() > 64) Problem(where + "field longer than 64 bytes");
            }
            const std::string head = Upper(fields[0]);
            const bool label = !head.empty() && head[0] == ':';
            if (!label && !IsStatementName(head)) {
                Problem(where + "unknown statement " + fields[0]);
            }
            if (!SurvivesFilter(line))
                Problem(where + "the line would be dropped when the script is prepared");
            if (head == "END") Problem(where + "END reloads the script: end a pass otherwise");
            if ((head == "ADD" || head == "LOADSERIF") && fields.size() > 1 &&
                Utf8ToSjis(fields[1]).size() > 16) {
                Problem(where + "file name longer than 16 bytes");
            }
            // A line with problems is stored too, so that its label or jump still takes part in
            // the later checks and does not cause follow-up messages.
            lines_[name].push_back({name, number, fields});
        }
    }

    // Works in two passes over the group. Labels and message numbers are collected from all its
    // files first, because a jump may lead further down or into a file that comes later.
    void CheckGroup(const std::vector<std::string>& group, const std::string& list) {
        std::set<std::string> labels;
        // A copy, since the numbers of lists loaded by LOADSERIF are added to it for this group
        // and must not end up in the list's own set.
        std::set<int> numbers = list_numbers_[list];
        for (const std::string& file : group) {
            if (!files_.count(file)) {
                Problem("added script " + file + " does not exist");
                continue;
            }
            for (const ScriptLine& line : lines_[file]) {
                const std::string head = Upper(line.fields[0]);
                // Labels are kept upper-cased with their colon, so ":Start" and ":START" count as
                // the same label.
                if (head[0] == ':' && !labels.insert(head).second) {
                    Problem(file + ":" + std::to_string(line.number) + ": label " + line.fields[0] +
                            " used twice");
                }
                if (head == "LOADSERIF" && line.fields.size() > 1) {
                    if (!list_numbers_.count(line.fields[1])) {
                        Problem(file + ": LOADSERIF names a missing list " + line.fields[1]);
                    } else {
                        // The loaded numbers count for the whole group, wherever in it the
                        // LOADSERIF stands.
                        numbers.insert(list_numbers_[line.fields[1]].begin(),
                                       list_numbers_[line.fields[1]].end());
                    }
                }
            }
        }
        for (const std::string& file : group) {
            for (const ScriptLine& line : lines_[file]) {
                const std::string head = Upper(line.fields[0]);
                const std::string where = file + ":" + std::to_string(line.number) + ": ";
                // The argument has no colon: "GOTO start" is looked up as ":START".
                if ((head == "GOTO" || head == "GOSUB") &&
                    (line.fields.size() < 2 || !labels.count(":" + Upper(line.fields[1])))) {
                    Problem(where + "jump to a missing label");
                }
                if (head == "DISPLAYMSGG" &&
                    (line.fields.size() < 2 || !numbers.count(std::atoi(line.fields[1].c_str())))) {
                    Problem(where + "message number not in the line list");
                }
            }
        }
    }

    // The last command of every script decides how a pass ends.
    void CheckEnds() {
        // Walks back over trailing labels to the last real statement. A script with no statement
        // gives an empty string, which matches none of the allowed endings.
        auto last_command = [&](const std::string& file) {
            const auto& lines = lines_[file];
            for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
                if (it->fields[0][0] != ':') return Upper(it->fields[0]);
            }
            return std::string();
        };
        if (last_command("mainscr.txt") != "RETURN2TITLE")
            Problem("mainscr.txt must end with RETURN2TITLE");
        if (last_command("opening.txt") != "EXITADV") Problem("opening.txt must end with EXITADV");
        for (const auto& [file, lines] : lines_) {
            if (file == "mainscr.txt" || file == "opening.txt") continue;
            const std::string last = last_command(file);
            if (last != "GOTO" && last != "RETURN2TITLE") {
                Problem(file + " must end by going back to the main script");
            }
        }
    }

    void CheckGallery() {
        auto it = files_.find("CGLIST.csv");
        // Run has already reported the missing file.
        if (it == files_.end()) return;
        std::vector<std::string> text = TextLines(it->second);
        auto pictures = SectionRows(text, "#CGLIST");
        auto scenes = SectionRows(text, "#EVELIST");
        if (!pictures || !scenes) {
            Problem("CGLIST.csv needs the sections #CGLIST and #EVELIST");
            return;
        }
        for (const std::string& row : *pictures) {
            std::vector<std::string> f = SplitCsvFields(row);
            if (f.size() != 19) Problem("CGLIST.csv #CGLIST row needs 19 fields: " + row);
        }
        for (const std::string& row : *scenes) {
            std::vector<std::string> f = SplitCsvFields(row);
            if (f.size() != 5) {
                Problem("CGLIST.csv #EVELIST row needs 5 fields: " + row);
                // The checks below index the row up to f[3], so a short row must not reach them.
                continue;
            }
            for (const std::string& field : f) {
                if (Utf8ToSjis(field).size() > 32)
                    Problem("CGLIST.csv field longer than 32 bytes: " + field);
            }
            if (!lines_.count(f[1])) {
                Problem("CGLIST.csv: scene script " + f[1] + " does not exist");
                continue;
            }
            if (!list_numbers_.count(f[2]))
                Problem("CGLIST.csv: line list " + f[2] + " does not exist");
            bool label = false, end = false;
            for (const ScriptLine& line : lines_[f[1]]) {
                // f[3] names the start label without its colon and in any case, while the argument
                // of GALLERYEND must equal f[0] exactly as written.
                label = label || Upper(line.fields[0]) == ":" + Upper(f[3]);
                end = end || (Upper(line.fields[0]) == "GALLERYEND" && line.fields.size() > 1 &&
                              line.fields[1] == f[0]);
            }
            if (!label) Problem("CGLIST.csv: scene " + f[0] + " starts at a missing label " + f[3]);
            if (!end) Problem("CGLIST.csv: scene " + f[0] + " never reaches GALLERYEND " + f[0]);
        }
    }

    // References to the caller's objects; the checker lives for a single CheckScripts call, so
    // they outlast it.
    const ScriptTexts& files_;
    std::vector<std::string>& problems_;
    // Message numbers by line list.
    std::map<std::string, std::set<int>> list_numbers_;
    // Statements by script, in file order, without blank and comment lines.
    std::map<std::string, std::vector<ScriptLine>> lines_;
};

}  // namespace

// Drops each CR and puts one before each LF, so LF and CR LF input give the same result. This is
// done before the conversion, while no byte of a multi-byte character can equal CR or LF.
std::string ToShippedText(const std::string& utf8) {
    std::string crlf;
    for (char c : utf8) {
        if (c == '\r') continue;
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return Utf8ToSjis(crlf);
}

bool IsLineList(const std::string& file_name) {
    // rfind with position 0 is a prefix test, so "srfA.txt" is a list but "Asrf.txt" is not.
    return file_name.rfind("srf", 0) == 0 || file_name == "mainsrf.txt";
}

// Adds to `problems` without clearing it, so a caller that reuses the list must compare its size
// before and after.
void CheckScripts(const ScriptTexts& files, std::vector<std::string>& problems) {
    ScriptChecker(files, problems).Run();
}

}  // namespace campaign
