/*
 * Keeps three matrix stacks (model-view, projection and texture) in one shared set, each starting
 * as a single identity matrix. Every operation looks up its stack by type. For an unknown type it
 * logs the caller's name and does nothing: get gives the identity and depth gives 0. A stack never
 * drops below its base matrix, and reset returns all three to one identity.
 */
#include "renderer/MatrixStacks.h"

#include <vector>

#include "base/Log.h"

namespace cc {

namespace {
struct MatrixStackSet {
    // Each stack starts with one entry, so back() always has a matrix to read or change.
    std::vector<Mat4> modelView{Mat4::IDENTITY}, projection{Mat4::IDENTITY}, texture{Mat4::IDENTITY};
};

MatrixStackSet& matrixStacks() {
    static MatrixStackSet stacks;
    return stacks;
}

// Returns null after logging when the type is none of the three, so every caller checks it.
std::vector<Mat4>* matrixStackFor(MATRIX_STACK_TYPE type, const char* call) {
    MatrixStackSet& s = matrixStacks();
    switch (type) {
        case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW: return &s.modelView;
        case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION: return &s.projection;
        case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE: return &s.texture;
    }
    log("%s: refused, unknown matrix stack type %d", call, int(type));
    return nullptr;
}
}  // namespace

void MatrixStacks::push(MATRIX_STACK_TYPE type, const char* call) {
    // Copies the top, so later changes touch only the copy and pop brings back the earlier matrix.
    if (auto* s = matrixStackFor(type, call)) s->push_back(s->back());
}

void MatrixStacks::pop(MATRIX_STACK_TYPE type, const char* call) {
    auto* s = matrixStackFor(type, call);
    if (!s) return;
    if (s->size() > 1)
        s->pop_back();
    else
        log("%s: refused, the stack holds only its base matrix", call);
}

void MatrixStacks::loadIdentity(MATRIX_STACK_TYPE type, const char* call) {
    if (auto* s = matrixStackFor(type, call)) s->back().setIdentity();
}

void MatrixStacks::load(MATRIX_STACK_TYPE type, const Mat4& mat, const char* call) {
    if (auto* s = matrixStackFor(type, call)) s->back() = mat;
}

void MatrixStacks::multiply(MATRIX_STACK_TYPE type, const Mat4& mat, const char* call) {
    // The given matrix goes on the right: the new top is the old top times mat.
    if (auto* s = matrixStackFor(type, call)) s->back() = s->back() * mat;
}

Mat4 MatrixStacks::get(MATRIX_STACK_TYPE type, const char* call) {
    const auto* s = matrixStackFor(type, call);
    return s ? s->back() : Mat4::IDENTITY;
}

void MatrixStacks::reset() {
    MatrixStackSet& s = matrixStacks();
    s.modelView.assign(1, Mat4::IDENTITY);
    s.projection.assign(1, Mat4::IDENTITY);
    s.texture.assign(1, Mat4::IDENTITY);
}

size_t MatrixStacks::depth(MATRIX_STACK_TYPE type, const char* call) {
    const auto* s = matrixStackFor(type, call);
    return s ? s->size() : 0;
}

}  // namespace cc
