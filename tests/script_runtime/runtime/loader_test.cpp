/*
 * Tests how the Lua stack finds, decrypts and loads modules. Each test runs in a fresh temporary
 * folder; write puts script files there and setPath points package.path at them, so require
 * resolves relative paths inside it. eval runs a chunk and returns the global result, or the error
 * text prefixed "error: ", so tests check both module output and require's messages. Later tests
 * build ZIP archives by hand or with a Python script and check package.preload and the logged
 * lines. TearDown clears the key and sign and returns to the start folder.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "xxtea.h"

#include "base/Log.h"

#include "script_runtime/LuaEngine.h"

#include "support/test_python.h"
#include "tests/support/launched.h"

namespace {

// Its size, 11, is the key length the tests pass to setXXTeaKeyAndSign.
const std::string kKey = "0123456789a";

struct LoaderTest : test_support::Launched {
    cc::LuaStack* stack = cc::LuaEngine::getInstance()->getLuaStack();
    std::string dir, previous;

    void SetUp() override {
        Launched::SetUp();
        // mkdtemp rewrites the X's in place, so the template must be a writable array.
        char tmpl[] = "/tmp/loader_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // getcwd with a null buffer allocates the string, which is freed after copying.
        if (char* cwd = getcwd(nullptr, 0)) {
            previous = cwd;
            free(cwd);
        }
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // Cleared so each test compares only the log lines it causes.
        cc::LogSink::getInstance()->clear();
    }
    void TearDown() override {
        // Without this, a key set by one test would decrypt files in the next.
        stack->cleanupXXTeaKeyAndSign();
        // The tests after these run in the folder they started in.
        if (!previous.empty()) {
            EXPECT_EQ(chdir(previous.c_str()), 0);
        }
        std::string cmd = "rm -rf '" + dir + "'";
        (void)system(cmd.c_str());
        Launched::TearDown();
    }
    void write(const std::string& path, const std::string& bytes) {
        // Creates parent folders first, so paths like "src/a.lua" can be written.
        size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            std::string cmd = "mkdir -p '" + path.substr(0, slash) + "'";
            ASSERT_EQ(system(cmd.c_str()), 0);
        }
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    static std::string encrypted(const std::string& plain, const std::string& key = kKey) {
        unsigned int n = 0;
        // xxtea_encrypt returns an allocated buffer of n bytes, which is copied and freed. The
        // "XXTEA" prefix is the sign that the tests register.
        unsigned char* c = xxtea_encrypt(reinterpret_cast<const unsigned char*>(plain.data()), unsigned(plain.size()),
                                         reinterpret_cast<const unsigned char*>(key.data()), unsigned(key.size()), &n);
        std::string out = "XXTEA" + std::string(reinterpret_cast<char*>(c), n);
        free(c);
        return out;
    }
    void setPath(const char* path) {
        // Replaces package.path, which is where require looks for files.
        lua_getglobal(L, "package");
        lua_pushstring(L, path);
        lua_setfield(L, -2, "path");
        lua_pop(L, 1);
    }
    // Runs code and returns the global "result" as a string ("" when the code fails).
    std::string eval(const std::string& code) {
        // Clearing result first stops a value left by an earlier eval from passing as this one's.
        std::string wrapped = "result = nil; " + code;
        if (luaL_dostring(L, wrapped.c_str()) != 0) {
            std::string err = lua_tostring(L, -1);
            lua_settop(L, 0);
            return "error: " + err;
        }
        lua_getglobal(L, "result");
        // Only strings and numbers come back. Tests wrap booleans and nil in tostring.
        std::string r = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_settop(L, 0);
        return r;
    }
};

TEST_F(LoaderTest, EntriesAreTriedInOrderAndLuacWinsOnlyWithinOne) {
    // Path entries are tried in order: src/a.lua in the first entry wins over a.luac in the
    // second. Within one entry, b.luac is preferred to b.lua.
    setPath("src/?.lua;?.lua");
    write("src/a.lua", "result = 'src/a.lua'");
    write("a.luac", "result = 'a.luac'");
    EXPECT_EQ(eval("require 'a'"), "src/a.lua");

    write("b.lua", "result = 'b.lua'");
    write("b.luac", "result = 'b.luac'");
    EXPECT_EQ(eval("require 'b'"), "b.luac");
}

TEST_F(LoaderTest, NamesAreCutAndDotsBecomeDirectories) {
    setPath("./?.lua");
    write("x.lua", "result = (result or '') .. 'x'");
    // The module appends to result, and eval resets it. So "x" shows one run per require, even
    // after package.loaded is cleared.
    EXPECT_EQ(eval("require 'x.luac'"), "x");
    EXPECT_EQ(eval("package.loaded['x'] = nil; require 'x'"), "x");
    write("ui/Button.lua", "result = 'button source'");
    EXPECT_EQ(eval("require 'ui.Button'"), "button source");
    write("ui/Button.luac", "result = 'button compiled'");
    // "ui.Button.lua" loses ".lua" and becomes ui/Button. The .luac written since is now
    // preferred.
    EXPECT_EQ(eval("require 'ui.Button.lua'"), "button compiled") << "a.lua cut, dots turned";
    write("a.lua", "result = 'a'");
    EXPECT_EQ(eval("require 'a.luac.b'"), "a") << "everything from the last .luac is dropped";
}

TEST_F(LoaderTest, EncryptedChunksNeedTheKey) {
    setPath("?.lua");
    write("secret.luac", encrypted("result = 'decrypted'"));
    std::string plain = eval("require 'secret'");
    EXPECT_EQ(
        plain.rfind("error: error loading module 'secret' from file 'secret.luac':\n\t[string \"secret.luac\"]:1:", 0),
        0u)
        << "compiled as plain text before the key: " << plain;

    // The lengths are those of kKey and "XXTEA". Plain files still load once a key is set.
    stack->setXXTeaKeyAndSign(kKey.data(), 11, "XXTEA", 5);
    EXPECT_EQ(eval("package.loaded.secret = nil; require 'secret'"), "decrypted");
    write("plain.lua", "result = 'plain still loads'");
    EXPECT_EQ(eval("require 'plain'"), "plain still loads");
}

// The sign with at most one word after it (what the tool writes for an empty
// script) is an empty module, said nowhere; a longer chunk that does not
// decrypt is an error of require's, as a chunk that does not compile is.
TEST_F(LoaderTest, UndecryptableChunksAreLoadErrorsAndTheEmptyFormIsAnEmptyModule) {
    setPath("?.lua");
    stack->setXXTeaKeyAndSign(kKey.data(), 11, "XXTEA", 5);
    // The three files are 5, 9 and 9 bytes. Each must load as an empty module, so require returns
    // true and nothing is printed on stderr.
    write("only_sign.luac", "XXTEA");
    write("short.luac", "XXTEAabcd");
    write("empty.luac", encrypted(""));
    for (const char* name : {"only_sign", "short", "empty"}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(eval(std::string("result = tostring(require '") + name + "')"), "true") << name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << name;
    }
    EXPECT_EQ(encrypted("").size(), 9u) << "the sign and the length word";

    write("wrong_key.luac", encrypted("result = 'should not run'", "another key"));
    std::string damaged = encrypted("result = 'should not run either'");
    // Cutting 3 bytes off a valid file makes a chunk that does not decrypt.
    damaged.resize(damaged.size() - 3);
    write("damaged.luac", damaged);
    for (const char* name : {"wrong_key", "damaged"}) {
        // Each failure counts once and records the file and that it did not decrypt.
        const unsigned failures = stack->loadFailures();
        EXPECT_EQ(eval(std::string("require '") + name + "'"),
                  std::string("error: error loading module '") + name + "' from file '" + name +
                      ".luac':\n\tthe file could not be decrypted (wrong key or damaged file)")
            << name;
        EXPECT_EQ(stack->loadFailures(), failures + 1);
        EXPECT_EQ(stack->lastLoadFailure().file, std::string(name) + ".luac");
        EXPECT_TRUE(stack->lastLoadFailure().undecryptable);
        EXPECT_EQ(eval(std::string("result = tostring(package.loaded['") + name + "'])"), "nil")
            << "nothing is taken as loaded";
    }
}

TEST_F(LoaderTest, AModuleThatDoesNotCompileIsAnErrorOfItsOwnNotAMissingFile) {
    setPath("lib/?.lua");
    write("lib/broken.lua", "local x = = 1");
    write("lib/later.lua", "result = 'after a pcall of the broken one'");
    // The error names the file and carries the compiler's message.
    const std::string err = eval("require 'broken'");
    EXPECT_EQ(err,
              "error: error loading module 'broken' from file 'lib/broken.lua':\n\t"
              "[string \"lib/broken.lua\"]:1: unexpected symbol near '='")
        << err;
    // The error is raised where require was called, so a script can catch it and go on.
    EXPECT_EQ(eval("assert(not pcall(require, 'broken')); require 'later'"), "after a pcall of the broken one");
}

TEST_F(LoaderTest, BrokenPackagePathMeansNoFile) {
    write("m.lua", "result = 'm'");
    // A numeric path just means no file. A table path makes require fail with an error.
    EXPECT_NE(eval("package.path = 42; require 'm'").find("module 'm' not found"), std::string::npos);
    EXPECT_EQ(eval("package.path = {}; require 'm'").rfind("error:", 0), 0u) << "Lua's own loader refuses it";
    setPath("?.lua");
    // With a proper path restored, the same module loads.
    EXPECT_EQ(eval("require 'm'"), "m");
}

TEST_F(LoaderTest, SyntaxErrorsReachRequire) {
    setPath("?.lua");
    write("broken.lua", "this is not lua");
    // The syntax error reaching require names the file.
    EXPECT_NE(eval("require 'broken'").find("broken.lua"), std::string::npos);
}

// Loaders that find nothing. They are only compared by address.
static int loader_one(lua_State* L) { return 0; }
static int loader_two(lua_State* L) { return 0; }

TEST_F(LoaderTest, LoadersAndSearchPaths) {
    stack->addLuaLoader(loader_one);
    stack->addLuaLoader(loader_two);
    // Each added loader is inserted at index 2, so loader_two comes before loader_one and
    // lua_script_loader moves to 4. nullptr adds nothing.
    stack->addLuaLoader(nullptr);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    lua_rawgeti(L, -1, 2);
    EXPECT_EQ(lua_tocfunction(L, -1), loader_two);
    lua_rawgeti(L, -2, 3);
    EXPECT_EQ(lua_tocfunction(L, -1), loader_one);
    lua_rawgeti(L, -3, 4);
    EXPECT_EQ(lua_tocfunction(L, -1), lua_script_loader);
    lua_settop(L, 0);

    setPath("?.lua");
    // The search path is appended as "res/?.lua" after the existing entry.
    stack->addSearchPath("res");
    EXPECT_EQ(eval("result = package.path"), "?.lua;res/?.lua");
    write("res/inres.lua", "result = 'found in res'");
    EXPECT_EQ(eval("require 'inres'"), "found in res");
}

// A stored (uncompressed) archive with one member, built by hand.
static std::string storedZip(const std::string& name, const std::string& body) {
    // ZIP stores integers little-endian. These build 2- and 4-byte fields.
    auto le16 = [](uint16_t v) { return std::string{char(v & 0xff), char(v >> 8)}; };
    auto le32 = [](uint32_t v) {
        return std::string{char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    };
    // Bitwise CRC-32 with the reflected polynomial and all-ones start and final XOR, as ZIP
    // records it.
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : body) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    crc ^= 0xffffffffu;
    // Local header: version needed 10, no flags, method 0 (stored), zero time and date, then CRC.
    // Compressed and uncompressed sizes are equal because nothing is compressed.
    std::string local = le32(0x04034b50) + le16(10) + le16(0) + le16(0) + le16(0) + le16(0) + le32(crc) +
                        le32(uint32_t(body.size())) + le32(uint32_t(body.size())) + le16(uint16_t(name.size())) +
                        le16(0) + name + body;
    // Central entry: made-by 20, needed 10, the same CRC and sizes. The local header offset is 0,
    // since the only member starts the file.
    std::string central = le32(0x02014b50) + le16(20) + le16(10) + le16(0) + le16(0) + le16(0) + le16(0) + le32(crc) +
                          le32(uint32_t(body.size())) + le32(uint32_t(body.size())) + le16(uint16_t(name.size())) +
                          le16(0) + le16(0) + le16(0) + le16(0) + le32(0) + le32(0) + name;
    // End record: one entry on disk 0. The central directory's size is given, and its offset is
    // local.size() because it follows the single member.
    std::string end = le32(0x06054b50) + le16(0) + le16(0) + le16(1) + le16(1) + le32(uint32_t(central.size())) +
                      le32(uint32_t(local.size())) + le16(0);
    return local + central + end;
}

TEST_F(LoaderTest, ZipArchivesFillPreload) {
    write("scripts.zip", storedZip("app/main.lua", "result = 'from zip'"));

    EXPECT_TRUE(stack->loadChunksFromZip("scripts.zip"));
    // Preload is keyed by the member's full name, ".lua" included.
    EXPECT_EQ(eval("require 'app/main.lua'"), "from zip");
    // A missing file and a non-archive both return false and leave the stack balanced.
    EXPECT_FALSE(stack->loadChunksFromZip("missing.zip"));
    write("garbage.zip", "not an archive at all");
    EXPECT_FALSE(stack->loadChunksFromZip("garbage.zip"));
    EXPECT_EQ(lua_gettop(L), 0);
}

// A member that does not decrypt or does not compile is left out of preload,
// and one line names it and says why.
TEST_F(LoaderTest, ZipMembersThatDoNotLoadAreLeftOutWithALine) {
    // The key is set so the wrong-key member is tried and fails to decrypt, rather than being
    // compiled as text.
    stack->setXXTeaKeyAndSign(kKey.data(), 11, "XXTEA", 5);
    const struct {
        const char* member;
        std::string body;
        const char* why;
    } cases[] = {
        {"wrong_key.lua", encrypted("result = 'no'", "another key"),
         "the file could not be decrypted (wrong key or damaged file)"},
        {"broken.lua", "local x = = 1", "[string \"broken.lua\"]:1: unexpected symbol near '='"},
    };
    for (const auto& c : cases) {
        write("one.zip", storedZip(c.member, c.body));
        cc::LogSink::getInstance()->clear();
        // The archive as a whole still loads. Only the bad member is missing, with one log line.
        EXPECT_TRUE(stack->loadChunksFromZip("one.zip")) << c.member;
        EXPECT_EQ(cc::LogSink::getInstance()->lines(),
                  std::vector<std::string>{std::string("loadChunksFromZip: '") + c.member +
                                           "' of 'one.zip' is left out: " + c.why});
        EXPECT_EQ(eval(std::string("result = tostring(package.preload['") + c.member + "'])"), "nil") << c.member;
    }
}

// Script archives in the forms common tools write: stored, deflate and bzip2
// members (Python's zipfile, Debian's zip -Z bzip2), Zip64 sizes (zip -fz),
// names without the UTF-8 flag (code page 437 unless valid UTF-8), and
// archives after a stub whose offsets are counted from the archive. One with a
// member that is not read preloads nothing and its line names the member and
// the method.
TEST_F(LoaderTest, ZipArchivesInTheFormsToolsWrite) {
    // The Python script writes the archives into "zips" inside the test folder and must succeed.
    std::string cmd = testPython() + " " + GAME_HOST_ZIPS_SCRIPT + " zips";
    ASSERT_EQ(system(cmd.c_str()), 0);
    struct Refused {
        const char* archive;
        const char* line;
    } refused[] = {
        {"py-lzma.zip",
         "ZipFile: the archive is not read: its member 'lzma.lua' is compressed with LZMA, which is not "
         "read"},
        {"zip-encrypted.zip",
         "ZipFile: the archive is not read: its member 'secret.lua' is encrypted with "
         "traditional PKWARE encryption, which is not read"},
    };
    for (const Refused& r : refused) {
        cc::LogSink::getInstance()->clear();
        // A refused member makes the whole archive fail, with one line and nothing in preload.
        EXPECT_FALSE(stack->loadChunksFromZip((std::string("zips/") + r.archive).c_str())) << r.archive;
        EXPECT_EQ(cc::LogSink::getInstance()->lines(), std::vector<std::string>{r.line});
        EXPECT_EQ(eval("result = tostring(package.preload['ok.lua'])"), "nil") << r.archive;
    }
    auto times = [](const std::string& text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += text;
        return out;
    };
    struct Case {
        const char* archive;
        std::vector<std::pair<std::string, std::string>> modules;
    } cases[] = {
        {"py-forms.zip",
         {{"stored.lua", "stored"}, {"deflate.lua", times("deflate ", 10)}, {"bzip2.lua", times("bzip2 ", 10)}}},
        {"zip-bzip2.zip", {{"bzip2.lua", times("bzip2 ", 30)}}},
        {"zip-fz.zip", {{"ok.lua", "ok"}, {"zip-fz.lua", "zip -fz"}}},
        {"dos-names.zip",
         {{"caf\xc3\xa9.lua", "dos"},
          {"na\xc3\xaf.lua", "utf-8 without the flag"},
          {"\xe6\x97\xa5\xe6\x9c\xac.lua", "utf-8 with the flag"}}},
        // after a stub, as unzip and Python's zipfile read them
        {"stub-py-forms.zip",
         {{"stored.lua", "stored"}, {"deflate.lua", times("deflate ", 10)}, {"bzip2.lua", times("bzip2 ", 10)}}},
        {"stub-zip-fz.zip", {{"ok.lua", "ok"}, {"zip-fz.lua", "zip -fz"}}},
    };
    for (const Case& c : cases) {
        // Clearing package.loaded makes each require run the chunk from preload again, even for
        // names used by an earlier archive.
        EXPECT_TRUE(stack->loadChunksFromZip((std::string("zips/") + c.archive).c_str())) << c.archive;
        for (const auto& [name, text] : c.modules)
            EXPECT_EQ(eval("package.loaded['" + name + "'] = nil; result = require '" + name + "'"), text)
                << c.archive << " " << name;
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LoaderTest, ZipArchivesWithRepeatedNamesReadEachMemberOnce) {
    // Stored members; the second "dup.lua" is the one left in preload.
    auto le16 = [](uint16_t v) { return std::string{char(v & 0xff), char(v >> 8)}; };
    auto le32 = [](uint32_t v) {
        return std::string{char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    };
    // The same bitwise CRC-32 as storedZip, needed because each member has its own header here.
    auto crc32 = [](const std::string& bytes) {
        uint32_t crc = 0xffffffffu;
        for (unsigned char c : bytes) {
            crc ^= c;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
        }
        return crc ^ 0xffffffffu;
    };
    std::vector<std::pair<std::string, std::string>> members = {
        {"dup.lua", "loads = (loads or 0) + 1; result = 'first'"},
        {"dup.lua", "loads = (loads or 0) + 1; result = 'second'"},
        {"other.lua", "loads = (loads or 0) + 1; result = 'other'"},
    };
    std::string locals, central;
    for (const auto& [name, body] : members) {
        // Each central entry points to where its member's local header starts.
        uint32_t offset = uint32_t(locals.size()), crc = crc32(body), n = uint32_t(body.size());
        locals += le32(0x04034b50) + le16(10) + le16(0) + le16(0) + le16(0) + le16(0) + le32(crc) + le32(n) + le32(n) +
                  le16(uint16_t(name.size())) + le16(0) + name + body;
        central += le32(0x02014b50) + le16(20) + le16(10) + le16(0) + le16(0) + le16(0) + le16(0) + le32(crc) +
                   le32(n) + le32(n) + le16(uint16_t(name.size())) + le16(0) + le16(0) + le16(0) + le16(0) + le32(0) +
                   le32(offset) + name;
    }
    uint16_t count = uint16_t(members.size());
    // The entry counts and the directory offset cover all three members.
    std::string end = le32(0x06054b50) + le16(0) + le16(0) + le16(count) + le16(count) +
                      le32(uint32_t(central.size())) + le32(uint32_t(locals.size())) + le16(0);
    write("repeated.zip", locals + central + end);

    EXPECT_TRUE(stack->loadChunksFromZip("repeated.zip"));
    // The later "dup.lua" wins.
    EXPECT_EQ(eval("require 'dup.lua'"), "second");
    EXPECT_EQ(eval("require 'other.lua'"), "other");
    // loads is 2: each required chunk ran once, and the first "dup.lua" chunk never ran.
    EXPECT_EQ(eval("result = tostring(loads)"), "2");  // each chunk ran once, when required
    EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
