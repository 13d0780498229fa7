#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "extension/Control.h"

using namespace cc;
using namespace cc::extension;

// A slider made of files loads them in the order of the parameters, so its
// refusals are logged in that order whichever compiler built the engine.
TEST(ControlSliderFiles, MissingFilesAreLoggedInTheOrderOfTheParameters) {
    const struct {
        std::vector<const char*> files;
    } cases[] = {
        {{"slider_bg.png", "slider_progress.png", "slider_thumb.png"}},
        {{"slider_bg.png", "slider_progress.png", "slider_thumb.png", "slider_selected.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.size());
        LogSink::getInstance()->clear();
        ControlSlider* slider = c.files.size() == 3
                                    ? ControlSlider::create(c.files[0], c.files[1], c.files[2])
                                    : ControlSlider::create(c.files[0], c.files[1], c.files[2], c.files[3]);
        (void)slider;
        std::vector<std::string> named;
        for (const std::string& line : LogSink::getInstance()->lines())
            for (const char* file : c.files)
                if (line.find(file) != std::string::npos && (named.empty() || named.back() != file))
                    named.push_back(file);
        EXPECT_EQ(named, std::vector<std::string>(c.files.begin(), c.files.end()));
    }
}
