// The Lua examples of the docs that are whole entry scripts, taken from the
// docs as they stand and run by the game executable in a game folder with the
// files they name: each must run as pasted, without a script error, and say
// what its docs say it says.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game_folder.h"

namespace {

// The body of the one fenced block of the language (`lua`, `json`, or ""
// for a plain fence) that holds `marker`; "" when none or several do.
std::string codeBlock(const std::string& doc, const std::string& language, const std::string& marker) {
    std::string found;
    int count = 0;
    for (size_t at = doc.find("```"); at != std::string::npos;) {
        size_t lineEnd = doc.find('\n', at);
        if (lineEnd == std::string::npos) break;
        size_t close = doc.find("\n```", lineEnd);
        if (close == std::string::npos) break;
        std::string body = doc.substr(lineEnd + 1, close + 1 - (lineEnd + 1));
        if (doc.compare(at + 3, lineEnd - at - 3, language) == 0 && body.find(marker) != std::string::npos) {
            found = body;
            ++count;
        }
        at = doc.find("```", doc.find('\n', close + 1));
    }
    return count == 1 ? found : "";
}

struct DocsExamples : GameFolderTest {
    std::string out, err;
    int exitCode = -1;

    void copyBlock(const std::string& doc, const std::string& language, const std::string& marker,
                   const std::string& file) {
        std::string body = codeBlock(slurp(std::string(SOURCE_DIR) + "/docs/" + doc), language, marker);
        ASSERT_FALSE(body.empty()) << "one " << language << " block of docs/" << doc << " holds " << marker;
        write(file, body);
    }
    void run(int frames) {
        std::string cmd = "cd '" + dir + "' && env GAME_HOST_HEADLESS=1 GAME_HOST_FRAMES=" + std::to_string(frames) +
                          " GAME_HOST_DT=0.0166667 '" GAME_HOST_BIN "' > out.txt 2> err.txt";
        int status = system(cmd.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        out = slurp(dir + "/out.txt");
        err = slurp(dir + "/err.txt");
    }
    void expectCleanRun() {
        EXPECT_EQ(exitCode, 0) << err;
        EXPECT_EQ(err.find("[LUA ERROR]"), std::string::npos) << err;
    }
};

TEST_F(DocsExamples, TheTableViewOfTheEngineDocsRunsAsPasted) {
    copyBlock("engine.md", "lua", "cc.TableView:create(", "mainEntry.lua");
    run(10);
    expectCleanRun();
}

// The skeleton of "Skeleton files" with a 16 x 16 page: the wave's event half
// way through each second, and its loops' ends.
TEST_F(DocsExamples, TheSkeletonNodeOfTheEngineDocsRunsAsPastedAndLogsItsSteps) {
    copyBlock("engine.md", "lua", "sp.SkeletonAnimation:create('hero.json'", "mainEntry.lua");
    copyBlock("engine.md", "json", "\"wave\"", "hero.json");
    copyBlock("engine.md", "", "hero.png\nsize: 16, 16", "hero.atlas");
    std::vector<unsigned char> white(16 * 16 * 4, 255);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 16;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, (dir + "/hero.png").c_str(), 0, white.data(), 0, nullptr));
    run(130);
    expectCleanRun();
    EXPECT_EQ(out.find("Skeleton:"), std::string::npos) << out;
    for (const char* line :
         {"[LUA-print] event wave step 1\n", "[LUA-print] complete wave 1\n", "[LUA-print] complete wave 2\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
}

TEST_F(DocsExamples, TheNodeFileOfTheEditorFilesDocsRunsAsPasted) {
    copyBlock("editor-files.md", "lua", "cc.CSLoader:createNode(", "mainEntry.lua");
    write("title.node.json", slurp(std::string(SOURCE_DIR) + "/examples/editor-files/title.node.json"));
    run(10);
    expectCleanRun();
    EXPECT_EQ(out.find("editor file"), std::string::npos) << out;
}

}  // namespace
