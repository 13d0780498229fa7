// Build-time tool: compiles Lua source files into a C++ source of Lua
// bytecode arrays, so that launch loads chunks instead of compiling them.
// Each file is compiled as luaL_loadstring would (its text is the chunk's
// name), so the chunks' sources and messages are those of the texts.
//   chunk-compiler OUT.cpp HEADER NAME=FILE...
#include <lua.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int appendBytes(lua_State*, const void* data, size_t size, void* out) {
    auto* bytes = static_cast<std::string*>(out);
    bytes->append(static_cast<const char*>(data), size);
    return 0;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// The chunk of one text, dumped; false with the compiler's message.
bool compile(const std::string& text, std::string& bytes, std::string& error) {
    lua_State* L = luaL_newstate();
    bool ok = luaL_loadstring(L, text.c_str()) == 0;
    if (ok)
        lua_dump(L, appendBytes, &bytes);
    else
        error = lua_tostring(L, -1);
    lua_close(L);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: chunk-compiler OUT.cpp HEADER NAME=FILE...\n");
        return 2;
    }
    std::ostringstream out, table;
    out << "// Generated at build time by chunk-compiler. Do not edit.\n#include \"" << argv[2] << "\"\n\n";
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "chunk-compiler: '%s' is not NAME=FILE\n", argv[i]);
            return 2;
        }
        std::string name = arg.substr(0, eq), path = arg.substr(eq + 1), text, bytes, error;
        if (!readFile(path, text)) {
            std::fprintf(stderr, "chunk-compiler: cannot read %s\n", path.c_str());
            return 1;
        }
        if (!compile(text, bytes, error)) {
            std::fprintf(stderr, "chunk-compiler: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        out << "static const unsigned char kChunk" << i << "[] = {";
        for (size_t b = 0; b < bytes.size(); ++b)
            out << (b % 20 == 0 ? "\n" : "") << static_cast<unsigned>(static_cast<unsigned char>(bytes[b])) << ",";
        out << "\n};\n\n";
        table << "    {\"" << name << "\", reinterpret_cast<const char*>(kChunk" << i << "), sizeof kChunk" << i
              << "},\n";
    }
    out << "const EmbeddedScript kEmbeddedSocketScripts[] = {\n" << table.str() << "    {nullptr, nullptr, 0},\n};\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    return file ? 0 : 1;
}
