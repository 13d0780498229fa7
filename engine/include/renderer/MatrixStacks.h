// The model-view, projection and texture matrix stacks that drawing reads (the
// director's matrix calls and the camera passes push and load them). Each stack
// keeps its base matrix: popping it is refused.
#pragma once
#include <cstddef>

#include "math/Mat4.h"

namespace cc {

enum class MATRIX_STACK_TYPE { MATRIX_STACK_MODELVIEW = 0, MATRIX_STACK_PROJECTION = 1, MATRIX_STACK_TEXTURE = 2 };

// An unknown stack type is refused (logged; get gives identity, depth 0). A
// refusal's line names CALL, the call that was made ("Director::popMatrix"
// when the director's wrapper was called, "MatrixStacks::pop" by default).
class MatrixStacks {
public:
    static void push(MATRIX_STACK_TYPE type, const char* call = "MatrixStacks::push");
    static void pop(MATRIX_STACK_TYPE type, const char* call = "MatrixStacks::pop");
    static void loadIdentity(MATRIX_STACK_TYPE type, const char* call = "MatrixStacks::loadIdentity");
    static void load(MATRIX_STACK_TYPE type, const Mat4& mat, const char* call = "MatrixStacks::load");
    static void multiply(MATRIX_STACK_TYPE type, const Mat4& mat, const char* call = "MatrixStacks::multiply");
    static Mat4 get(MATRIX_STACK_TYPE type, const char* call = "MatrixStacks::get");
    // Every stack back to one identity matrix.
    static void reset();
    static size_t depth(MATRIX_STACK_TYPE type, const char* call = "MatrixStacks::depth");
};

}  // namespace cc
