/*
 * Tests the JSON reader. It covers value kinds and their typed getters, case-insensitive key
 * lookup, string escape decoding, the error position recorded when parsing fails, and the nesting
 * depth limit. Parsed trees are released with jsonDispose, and the allocation counter in the depth
 * test shows that failed parses free their partial trees.
 */
#include "skeleton/Json.h"

#include <gtest/gtest.h>

#include <string>

#include "support.h"

using namespace skeleton;

TEST(SkeletonJsonParser, ScalarsAndContainers) {
    const char* text =
        " {\"a\": 1.9, \"b\": -1.9, \"t\": true, \"f\": false, \"n\": null, \"s\": \"x\","
        " \"e\": 2e3, \"arr\": [1, [2], {}], \"big\": 1e30, \"o\": {\"k\": 1}} trailing junk";
    // Text after the first complete value is ignored, so the trailing junk does not fail the
    // parse.
    JsonNode* root = jsonParse(text);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->type, JSON_OBJECT);
    // size counts the object's direct members, ten here.
    EXPECT_EQ(root->size, 10);
    EXPECT_FLOAT_EQ(jsonGetFloat(root, "a", 0), 1.9f);
    EXPECT_EQ(jsonGetInt(root, "a", 0), 1);
    EXPECT_EQ(jsonGetInt(root, "b", 0), -1);
    // A true value reads as the integer 1.
    EXPECT_EQ(jsonGetInt(root, "t", 0), 1);
    EXPECT_EQ(jsonGetItem(root, "t")->type, JSON_TRUE);
    EXPECT_EQ(jsonGetItem(root, "f")->type, JSON_FALSE);
    EXPECT_EQ(jsonGetItem(root, "n")->type, JSON_NULL);
    EXPECT_STREQ(jsonGetString(root, "s", nullptr), "x");
    // The default is returned only when the key is absent. A present value of another kind gives
    // null.
    EXPECT_EQ(jsonGetString(root, "a", "dflt"), nullptr);  // present but not a string
    EXPECT_STREQ(jsonGetString(root, "missing", "dflt"), "dflt");
    EXPECT_EQ(jsonGetInt(root, "e", 0), 2000);
    EXPECT_EQ(jsonGetItem(root, "arr")->size, 3);
    EXPECT_EQ(jsonGetItem(root, "arr")->child->next->child->valueInt, 2);
    // Out-of-range numbers saturate instead of overflowing the int.
    EXPECT_EQ(jsonGetInt(root, "big", 0), 2147483647);
    // Keys are matched without regard to case, even in nested objects.
    EXPECT_EQ(jsonGetInt(jsonGetItem(root, "o"), "K", 0), 1);
    jsonDispose(root);
}

TEST(SkeletonJsonParser, KeyLookupIgnoresCase) {
    JsonNode* root = jsonParse("{\"draworder\": 5, \"Other\": 1}");
    ASSERT_NE(root, nullptr);
    for (const char* key : {"DrawOrder", "draworder", "DRAWORDER"}) EXPECT_EQ(jsonGetInt(root, key, 0), 5) << key;
    // Matching covers the whole key, so a prefix does not match.
    EXPECT_EQ(jsonGetItem(root, "draw"), nullptr);
    jsonDispose(root);
}

// Each case checks that escapes become UTF-8, that a null character or an unpaired surrogate is
// dropped, and that a string cut short at the end of the text is returned as read so far.
TEST(SkeletonJsonParser, StringEscapes) {
    struct Case {
        const char* json;
        std::string expected;
    } cases[] = {
        {"\"a\\nb\\tc\\\\d\\/e\\\"\"", "a\nb\tc\\d/e\""},
        {"\"\\u00e9\"", "\xC3\xA9"},
        {"\"\\u20AC\"", "\xE2\x82\xAC"},
        {"\"\\ud83d\\ude00\"", "\xF0\x9F\x98\x80"},
        {"\"x\\u0000y\"", "xy"},
        {"\"x\\udc00y\"", "xy"},         // a lone low surrogate is dropped
        {"\"x\\ud800y\"", "xy"},         // a high surrogate without its pair is dropped
        {"\"x\\ud800\\u0041y\"", "xy"},  // and the escape after it too
        {"\"unterminated", "unterminated"},
        {"\"ends in backslash\\", "ends in backslash"},
        {"\"short \\u12", "short u12"},
    };
    for (const Case& c : cases) {
        JsonNode* node = jsonParse(c.json);
        ASSERT_NE(node, nullptr) << c.json;
        EXPECT_EQ(node->type, JSON_STRING) << c.json;
        EXPECT_EQ(std::string(node->valueString), c.expected) << c.json;
        jsonDispose(node);
    }
}

// After a failure, jsonErrorPosition points at the character where parsing stopped. For "{\"a\":
// 1,}" that is offset 8, the closing brace where another key was required.
TEST(SkeletonJsonParser, FailuresReportWhereParsingStopped) {
    struct Case {
        const char* json;
        int offset;  // -1: the end of the text
    } cases[] = {
        {"[1, 2", -1}, {"{\"a\" 1}", 5}, {"{\"a\": 1,}", 8}, {"[1 2]", 3}, {"nul", 0}, {"@", 0},
        {"-x", 0},     {"", 0},          {"{1: 2}", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jsonParse(c.json), nullptr) << c.json;
        std::string text = c.json;
        int expected = c.offset < 0 ? static_cast<int>(text.size()) : c.offset;
        // The position is checked against the text just passed, so it reflects the most recent
        // parse.
        ASSERT_NE(jsonErrorPosition(), nullptr) << c.json;
        EXPECT_EQ(jsonErrorPosition() - c.json, expected) << c.json;
    }
}

TEST(SkeletonJsonParser, NestingDepthIsLimited) {
    sktest::AllocationCounter counter;
    // Exactly kJsonMaxDepth nested arrays parse. One level more fails at offset kJsonMaxDepth, the
    // first bracket beyond the limit.
    std::string ok(kJsonMaxDepth, '['), tooDeep(kJsonMaxDepth + 1, '[');
    ok += std::string(kJsonMaxDepth, ']');
    tooDeep += std::string(kJsonMaxDepth + 1, ']');
    JsonNode* root = jsonParse(ok.c_str());
    ASSERT_NE(root, nullptr);
    jsonDispose(root);
    EXPECT_EQ(jsonParse(tooDeep.c_str()), nullptr);
    EXPECT_EQ(jsonErrorPosition() - tooDeep.c_str(), kJsonMaxDepth);
    // Deep objects too; a hundred thousand levels fail instead of exhausting the stack.
    std::string objects;
    // No closing braces are needed, because the depth limit fails the parse before the text runs
    // out.
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_EQ(jsonParse(objects.c_str()), nullptr);
    EXPECT_EQ(counter.live(), 0);
}
