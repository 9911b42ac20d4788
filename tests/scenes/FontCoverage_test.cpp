// No text on screen may use a character the baked font lacks (it would show as '?'): every label
// the scenes build, and every message and caption written in the game's sources.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Font.h"
#include "platform/ui/Text.h"
#include "support/RealLevelScene.h"

namespace tytest {
namespace {

// Lists each codepoint the font lacks as "U+" and upper-case hex with a space after it, so U+2199
// gives "U+2199 ". An empty result means the text is covered, and comparing with "" makes a
// failure print the culprits. Line breaks are exempt because they draw no glyph.
std::string Missing(const std::string& utf8) {
    std::ostringstream out;
    for (uint32_t cp : ty::Font::DecodeUtf8(utf8))
        if (cp != '\n' && !ty::Font::IsBaked(cp)) out << "U+" << std::hex << std::uppercase << cp << " ";
    return out.str();
}

// Every label of the active scene, shown or not.
void ExpectSceneCovered(const char* scene) {
    int labels = 0;
    for (const auto& go : ty::SceneManager::GetActiveScene().objects())
        for (ty::Text* t : go->GetComponents<ty::Text>()) {
            ++labels;
            EXPECT_EQ(Missing(t->text), "") << scene << ": " << go->name() << " \"" << t->text << "\"";
        }
    // Guards against passing on a scene that built few labels or none.
    EXPECT_GT(labels, 20) << scene;
}

class FontCoverage : public RealLevelScene {
protected:
    // Set in the constructor, which gtest runs before SetUp.
    FontCoverage() { testCourses = false; }
};

TEST_F(FontCoverage, EveryLabelOfTheLevelAndMenuScenes) {
    ExpectSceneCovered("level scene");
    ty::SceneManager::LoadScene(1);
    // Lets the load take effect, so that the active scene is the menu when it is scanned.
    for (int i = 0; i < 4; ++i) runtime.Frame(1.0f / 60.0f);
    ExpectSceneCovered("menu scene");
}

// The string literals of the game's sources, escapes decoded: messages, hints and captions
// made at run time never stand in a scene before they are shown.
std::vector<std::string> Literals(const std::string& src) {
    // One pass over the text. Each branch leaves i on the last character it consumed, and the
    // loop's own ++i moves past it.
    std::vector<std::string> out;
    for (size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            i = src.find('\n', i);
            // Going on with npos would wrap i to 0 and start the scan again.
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '\'') {
            // Moves from the opening quote to the closing one: 2 on for 'a', 3 on for '\n'.
            // Otherwise the quote in '"' would open a string.
            i += src[i + 1] == '\\' ? 3 : 2;  // a character literal
        } else if (c == 'R' && src.compare(i, 3, "R\"(") == 0) {
            const size_t end = src.find(")\"", i + 3);
            // Raw strings have no escapes, so the body is copied as it stands.
            out.push_back(src.substr(i + 3, end - i - 3));
            i = end + 1;
        } else if (c == '"') {
            std::string lit;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] != '\\') {
                    lit += src[i];
                    continue;
                }
                // Consumes the escaped character too, so \" doesn't end the literal.
                const char e = src[++i];
                if (e == 'u' || e == 'U') {
                    const int digits = e == 'u' ? 4 : 8;
                    const uint32_t cp = static_cast<uint32_t>(std::stoul(src.substr(i + 1, digits), nullptr, 16));
                    // Leaves i on the last hex digit.
                    i += digits;
                    // UTF-8 of the codepoint.
                    if (cp < 0x80) {
                        lit += static_cast<char>(cp);
                    } else if (cp < 0x800) {
                        lit += static_cast<char>(0xC0 | (cp >> 6));
                        lit += static_cast<char>(0x80 | (cp & 0x3F));
                    } else if (cp < 0x10000) {
                        // Three bytes: U+2191 becomes E2 86 91, from its top 4, middle 6 and low 6
                        // bits.
                        lit += static_cast<char>(0xE0 | (cp >> 12));
                        lit += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                        lit += static_cast<char>(0x80 | (cp & 0x3F));
                    } else {
                        lit += static_cast<char>(0xF0 | (cp >> 18));
                        lit += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                        lit += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                        lit += static_cast<char>(0x80 | (cp & 0x3F));
                    }
                } else {
                    lit += ' ';  // \n, \", \\ and the like are ASCII
                }
            }
            out.push_back(lit);
        }
    }
    return out;
}

TEST(FontCoverageOfSources, EveryStringLiteralOfTheGame) {
    const std::filesystem::path src = std::filesystem::path(app::FindAssetsDir()).parent_path() / "src";
    // Stops here if the folder is absent, since the directory iterator would throw on it.
    ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (const std::string& lit : Literals(text))
            EXPECT_EQ(Missing(lit), "") << entry.path().lexically_relative(src).string() << ": \"" << lit << "\"";
    }
    // A wrong or nearly empty folder would otherwise pass with little or nothing checked.
    EXPECT_GT(files, 100);
}

TEST(FontCoverageOfSources, TheScanDecodesEscapesAndSkipsComments) {
    const auto lits = Literals("// \"\\u2196 in a comment\"\nx = \"a\\u2191b\"; c = '\"'; /* \"\\u2197\" */ y = \"\\u2199\";");
    ASSERT_EQ(lits.size(), 2u);
    EXPECT_EQ(lits[0], "a\u2191b");
    EXPECT_EQ(Missing(lits[0]), "");
    // Relies on U+2199 not being baked; if the font gains it, this check needs another character.
    EXPECT_EQ(Missing(lits[1]), "U+2199 ");
}

}  // namespace
}  // namespace tytest
