#pragma once
// The content of this build as the checks see it: the members of each of the four
// archives with their names in Shift-JIS, read from the staging folders that the
// archives are packed from.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace content {

inline const std::vector<std::string> kArchives{"Graph", "Graph2", "Sound", "Text"};

struct Member {
    std::string name;  // Shift-JIS, as stored in the archive
    std::string path;  // the staged file
};

class ContentArchives {
  public:
    // Reads the staging folders once.
    static const ContentArchives& Get();

    const std::vector<Member>& Members(const std::string& archive) const;
    // The member of that name (Latin letters compared without case), or nothing.
    std::optional<Member> Find(const std::string& archive, const std::string& sjis_name) const;
    // The file's bytes.
    static std::vector<unsigned char> Bytes(const Member& member);

  private:
    std::map<std::string, std::vector<Member>> members_;
};

// Upper-cases a–z only, as the archives compare names.
std::string UpperLatin(std::string name);

}  // namespace content
