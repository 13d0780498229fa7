// Shader programs from scripts: creation from shader files, the GL name, the
// uniform and attribute descriptions, uniforms of one to three floats, integer
// vector and matrix arrays from flat Lua tables, and the vertex attribute
// pointers of a program state.
#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "renderer/GLProgram.h"

#include "script_runtime/NumberConv.h"
#include "script_runtime/conversions/ObjectConversions.h"
#include "script_runtime/conversions/RecordConversions.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"

#include "bindings/cc/lua_cc_module.h"

using binding::messages::kArrayAllocation;
using binding::messages::kManualMemberCount;
using binding::messages::kManualShortCount;
using binding::messages::kManualSpacedCount;

namespace {

// Arrays larger than this many numbers are refused as an allocation failure:
// no GL uniform array comes near it.
constexpr uint64_t kMaxArrayNumbers = uint64_t(1) << 24;

// Element i (from 1) of the table at index as a number; 0 when missing or
// when the value is no table.
double field_number(lua_State* L, int index, int i) {
    // Checking for a table first means a non-table third argument gives an array of zeros of the
    // requested size instead of stopping the call. Holes in the table also read as 0.
    return lua_istable(L, index) ? bridge_tofieldnumber(L, index, i, 0) : 0.0;
}

// The shared body of the six array setters: location, a flat table and the
// number of vectors or matrices, `width` numbers each.
template <class Element, void (cc::GLProgram::*Setter)(GLint, const Element*, unsigned int)>
int set_uniform_array(lua_State* L, const char* method, const char* symbol, unsigned int width, const char* what) {
    // The member's full Lua name is used in the receiver and count messages below. The string must
    // outlive the c_str() pointers handed to them.
    std::string full = std::string("cc.GLProgram:") + method;
    // Index 1 is the receiver. The arguments then start at index 2.
    auto* program = binding::self_as<cc::GLProgram>(L, "cc.GLProgram", full.c_str());
    // Exactly three arguments after the receiver: location (2), the flat table (3) and the number
    // of vectors or matrices (4).
    binding::check_count(L, {kManualMemberCount, full.c_str()}, 3);
    int location = 0;
    unsigned int count = 0;
    // Because of the short-circuit, the count is read only when the location was read. Either
    // failure raises the same parse error naming the C symbol. The table at index 3 is not checked
    // here; it is read element by element below.
    if (!luaconv_read_int32(L, 2, &location, symbol) || !luaconv_read_uint32(L, 4, &count, symbol))
        return luaL_error(L, "Parse params error in the %s", symbol);
    // The product is taken in 64 bits so it cannot wrap. For example, 3 matrices of 4x4 give 3 *
    // 16 = 48 numbers, while a count of 4294967295 with width 16 gives about 6.9e10, far over the
    // cap.
    uint64_t numbers = uint64_t(count) * width;
    std::unique_ptr<Element[]> values;
    // Over the cap, values stays null and takes the same error path as a failed allocation. A
    // count of 0 still allocates one element, so the setter gets a non-null pointer. The trailing
    // () zero-fills the buffer.
    if (numbers <= kMaxArrayNumbers) values.reset(new (std::nothrow) Element[numbers ? numbers : 1]());
    // kArrayAllocation is formatted with the argument's description and the C symbol.
    if (!values) return luaL_error(L, kArrayAllocation, what, symbol);
    for (uint64_t i = 0; i < numbers; ++i) {
        // Lua tables count from 1, hence i + 1. The cast to int cannot overflow, because numbers
        // is at most 2^24 here.
        double v = field_number(L, 3, static_cast<int>(i + 1));
        // Integer arrays pass each number through luaconv_checked_int32. Float arrays are only
        // narrowed with static_cast.
        if constexpr (std::is_integral<Element>::value)
            values[i] = luaconv_checked_int32(v);
        else
            values[i] = static_cast<Element>(v);
    }
    (program->*Setter)(location, values.get(), count);
    // Nothing is pushed: the setter returns no value to Lua.
    return 0;
}

// ------------------------------------------------------------------ cc.GLProgram

// cc.GLProgram:create(vertex file, fragment file): the program is returned
// even when a file cannot be read (as the initialisation's result is not
// examined).
BIND_EXTEND(GLProgram, create) {
    // Two arguments after index 1, which is the receiver of the colon call and is not used.
    binding::check_count(L, {kManualShortCount, "cc.GLProgram:create"}, 2);
    std::string vertexFile, fragmentFile;
    // The results of both reads are ignored, so an unreadable argument leaves its file name empty.
    luaconv_read_string(L, 2, &vertexFile, "lua_cc_GLProgram_create");
    luaconv_read_string(L, 3, &fragmentFile, "lua_cc_GLProgram_create");
    // If the allocation fails, the function returns no value, which Lua sees as nil.
    auto* program = new (std::nothrow) cc::GLProgram();
    if (!program) return 0;
    // The creation reference goes to the autorelease pool, not to this function, before the object
    // is handed to Lua.
    program->autorelease();
    program->initWithFilenames(vertexFile, fragmentFile);
    // The program is pushed under the type name "cc.GLProgram", the same name that self_as checks
    // on later calls.
    luaconv_push_object<cc::GLProgram>(L, "cc.GLProgram", program);
    return 1;
}

BIND_EXTEND(GLProgram, getProgram) {
    const char* name = "cc.GLProgram:getProgram";
    auto* program = binding::self_as<cc::GLProgram>(L, "cc.GLProgram", name);
    binding::check_count(L, name, 0);
    // The GL program name reaches Lua as a plain number.
    bridge_pushnumber(L, program->getProgram());
    return 1;
}

// argc counts the arguments after the receiver: the location plus one to three floats. For
// example, (loc, 0.5, 1.0) gives argc 3 and calls setUniformLocationWith2f(loc, 0.5, 1.0).
BIND_EXTEND(GLProgram, setUniformLocationF32) {
    const char* name = "cc.GLProgram:setUniformLocationF32";
    auto* program = binding::self_as<cc::GLProgram>(L, "cc.GLProgram", name);
    int argc = binding::arg_count(L);
    if (argc >= 2 && argc <= 5) {
        // Each value is read with 0 as bridge_tonumber's default. The location then goes through
        // luaconv_checked_int32.
        GLint location = luaconv_checked_int32(bridge_tonumber(L, 2, 0));
        float f1 = static_cast<float>(bridge_tonumber(L, 3, 0));
        if (argc == 2) {
            program->setUniformLocationWith1f(location, f1);
            return 0;
        }
        float f2 = static_cast<float>(bridge_tonumber(L, 4, 0));
        if (argc == 3) {
            program->setUniformLocationWith2f(location, f1, f2);
            return 0;
        }
        float f3 = static_cast<float>(bridge_tonumber(L, 5, 0));
        if (argc == 4) {
            program->setUniformLocationWith3f(location, f1, f2, f3);
            return 0;
        }
        (void)bridge_tonumber(L, 6, 0);  // four values: read, and refused below
    }
    // Reached when argc is below 2, above 5, or exactly 5 (four floats). 2 is the expected count
    // given to the message.
    binding::raise_count(L, {kManualSpacedCount, name}, argc, 2);
}

BIND_EXTEND(GLProgram, getUniform) {
    const char* name = "cc.GLProgram:getUniform:getUniform";
    auto* program = binding::self_as<cc::GLProgram>(L, "cc.GLProgram", "cc.GLProgram:getUniform");
    binding::check_count(L, {kManualMemberCount, name}, 1);
    std::string uniform;
    // If the name cannot be read, nothing is pushed. An unknown uniform gives nil below, not an
    // error.
    if (!luaconv_read_string(L, 2, &uniform, "lua_cc_GLProgram_getUniform")) return 0;
    // A found uniform is pushed as a converted description through luaconv_push_uniform.
    if (cc::Uniform* found = program->getUniform(uniform))
        luaconv_push_uniform(L, *found);
    else
        lua_pushnil(L);
    return 1;
}

// Width 4 means one 2x2 matrix per count. Two matrices need a table of 8 numbers and a count of 2.
BIND_EXTEND(GLProgram, setUniformLocationWithMatrix2fv) {
    return set_uniform_array<GLfloat, &cc::GLProgram::setUniformLocationWithMatrix2fv>(
        L, "setUniformLocationWithMatrix2fv", "lua_cc_GLProgram_setUniformLocationWithMatrix2fv", 4, "matrixArry");
}

// Nine numbers per 3x3 matrix.
BIND_EXTEND(GLProgram, setUniformLocationWithMatrix3fv) {
    return set_uniform_array<GLfloat, &cc::GLProgram::setUniformLocationWithMatrix3fv>(
        L, "setUniformLocationWithMatrix3fv", "lua_cc_GLProgram_setUniformLocationWithMatrix3fv", 9, "matrixArry");
}

// Sixteen numbers per 4x4 matrix. The count is the number of matrices, not the number of floats.
BIND_EXTEND(GLProgram, setUniformLocationWithMatrix4fv) {
    return set_uniform_array<GLfloat, &cc::GLProgram::setUniformLocationWithMatrix4fv>(
        L, "setUniformLocationWithMatrix4fv", "lua_cc_GLProgram_setUniformLocationWithMatrix4fv", 16, "matrixArry");
}

// Two integers per vector. Count 3 reads 6 table entries.
BIND_EXTEND(GLProgram, setUniformLocationWith2iv) {
    return set_uniform_array<GLint, &cc::GLProgram::setUniformLocationWith2iv>(
        L, "setUniformLocationWith2iv", "lua_cc_GLProgram_setUniformLocationWith2iv", 2, "intArray");
}

// Three integers per vector.
BIND_EXTEND(GLProgram, setUniformLocationWith3iv) {
    return set_uniform_array<GLint, &cc::GLProgram::setUniformLocationWith3iv>(
        L, "setUniformLocationWith3iv", "lua_cc_GLProgram_setUniformLocationWith3iv", 3, "intArray");
}

// Four integers per vector.
BIND_EXTEND(GLProgram, setUniformLocationWith4iv) {
    return set_uniform_array<GLint, &cc::GLProgram::setUniformLocationWith4iv>(
        L, "setUniformLocationWith4iv", "lua_cc_GLProgram_setUniformLocationWith4iv", 4, "intArray");
}

BIND_EXTEND(GLProgram, getVertexAttrib) {
    const char* name = "cc.GLProgram:getVertexAttrib";
    auto* program = binding::self_as<cc::GLProgram>(L, "cc.GLProgram", name);
    binding::check_count(L, {kManualMemberCount, name}, 1);
    std::string attribute;
    // An unreadable name returns nothing. An unknown attribute gives nil, as in getUniform.
    if (!luaconv_read_string(L, 2, &attribute, "lua_cc_GLProgram_getVertexAttrib")) return 0;
    if (cc::VertexAttrib* found = program->getVertexAttrib(attribute))
        luaconv_push_vertex_attrib(L, *found);
    else
        lua_pushnil(L);
    return 1;
}

// ------------------------------------------------------------------ cc.GLProgramState

// setVertexAttribPointer(name, size, type, normalized, stride, offset): an
// offset into the bound vertex buffer; with (..., stride, values, count) the
// values are copied and kept by the program state.
BIND_EXTEND(GLProgramState, setVertexAttribPointer) {
    const char* name = "cc.GLProgramState:setVertexAttribPointer";
    const char* symbol = "lua_cc_GLProgramState_setVertexAttribPointer";
    auto* state = binding::self_as<cc::GLProgramState>(L, "cc.GLProgramState", name);
    // 6 arguments select the buffer-offset form; 7 select the copied-values form.
    int argc = binding::check_count(L, {kManualMemberCount, name}, binding::Counts(6, 7));
    std::string attribute;
    int size = 0, stride = 0;
    unsigned int type = 0;
    bool normalized = false;
    bool ok = luaconv_read_string(L, 2, &attribute, symbol);
    // Each read comes before && ok, so all five arguments are read even after one has failed.
    ok = luaconv_read_int32(L, 3, &size, symbol) && ok;
    ok = luaconv_read_uint32(L, 4, &type, symbol) && ok;
    ok = luaconv_read_bool(L, 5, &normalized, symbol) && ok;
    ok = luaconv_read_int32(L, 6, &stride, symbol) && ok;
    // The offset form sets the pointer only when every read succeeded. In every case it returns
    // nothing.
    if (argc == 6) {
        int offset = 0;
        if (ok && luaconv_read_int32(L, 7, &offset, symbol))
            state->setVertexAttribPointer(attribute, size, type, normalized, stride,
                                          reinterpret_cast<const void*>(static_cast<intptr_t>(offset)));
        return 0;
    }
    int count = 0;
    // A count that cannot be read stays 0.
    luaconv_read_int32(L, 8, &count, symbol);
    // A non-table seventh argument counts as length 0. Count 0 with an empty table or a non-table
    // therefore passes and sets an empty array.
    size_t length = lua_istable(L, 7) ? lua_objlen(L, 7) : 0;
    // The count must equal the table's length. A table {1, 2, 3} with count 4 is refused with
    // "table size is 3,but input size is 4".
    if (count < 0 || size_t(count) != length) {
        // luaL_error has no %zu: the text is built here.
        char message[128];
        // snprintf truncates to the 128-byte buffer.
        snprintf(message, sizeof message, "table size is  %zu,but input size is %d \n", length, count);
        return luaL_error(L, "%s", message);
    }
    std::vector<float> values;
    values.reserve(length);
    // lua_rawgeti skips metamethods. A non-number entry becomes 0.0. The pop keeps the stack at
    // the same height after each step.
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, 7, i);
        values.push_back(static_cast<float>(lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0));
        lua_pop(L, 1);
    }
    // The vector is moved into the program state, which keeps the copied floats.
    state->setVertexAttribPointer(attribute, size, type, normalized, stride, std::move(values));
    return 0;
}

}  // namespace
