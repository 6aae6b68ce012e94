// Archive member names: every name must be reachable by the program's lookup.
#include <gtest/gtest.h>

#include <map>

#include "content_archives.h"
#include "media/sjis.h"

namespace content {
namespace {

TEST(ContentNames, FitTheDirectoryAndAreUniqueAfterUpperCasing) {
    const ContentArchives& archives = ContentArchives::Get();
    for (const std::string& archive : kArchives) {
        std::map<std::string, std::string> seen;
        for (const Member& m : archives.Members(archive)) {
            EXPECT_LE(m.name.size(), 51u) << archive << ": " << SjisToUtf8(m.name);
            EXPECT_EQ(SjisToUtf8(m.name).find('?'), std::string::npos)
                << archive << ": name has characters without a Shift-JIS form: " << m.path;
            auto [it, fresh] = seen.emplace(UpperLatin(m.name), m.name);
            EXPECT_TRUE(fresh) << archive << ": " << SjisToUtf8(m.name) << " shadows "
                               << SjisToUtf8(it->second);
        }
    }
}

TEST(ContentNames, NoPictureIsInBothPictureArchives) {
    // The second archive would silently win over the first.
    const ContentArchives& archives = ContentArchives::Get();
    for (const Member& m : archives.Members("Graph2"))
        EXPECT_FALSE(archives.Find("Graph", m.name)) << SjisToUtf8(m.name);
}

TEST(ContentNames, MasksSitBesideTheirPictures) {
    // A mask is looked up in the archive that held the picture; its extension follows
    // the picture's kind.
    const ContentArchives& archives = ContentArchives::Get();
    const std::map<std::string, std::string> picture_ext{
        {"_M.PNG", ".png"}, {"_M.JPG", ".jpg"}, {"_M.BMP", ".bmp"}};
    for (const std::string& archive : {std::string("Graph"), std::string("Graph2")})
        for (const Member& m : archives.Members(archive)) {
            std::string upper = UpperLatin(m.name);
            if (upper.size() < 6) continue;
            auto ext = picture_ext.find(upper.substr(upper.size() - 6));
            if (ext == picture_ext.end()) continue;
            std::string picture = m.name.substr(0, m.name.size() - 6) + ext->second;
            EXPECT_TRUE(archives.Find(archive, picture))
                << archive << ": mask " << SjisToUtf8(m.name) << " has no picture "
                << SjisToUtf8(picture);
        }
}

}  // namespace
}  // namespace content
