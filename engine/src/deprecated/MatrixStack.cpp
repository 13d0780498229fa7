/*
 * Forwards the legacy kmGL matrix calls to the model-view stack in MatrixStacks, passing each
 * function's own name as the label.
 */
#include "deprecated/MatrixStack.h"

#include "base/Log.h"
#include "renderer/MatrixStacks.h"

namespace cc {

namespace {
const MATRIX_STACK_TYPE kStack = MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW;
}  // namespace

void kmGLPushMatrix() { MatrixStacks::push(kStack, "kmGLPushMatrix"); }

void kmGLPopMatrix() { MatrixStacks::pop(kStack, "kmGLPopMatrix"); }

void kmGLTranslatef(float x, float y, float z) {
    Mat4 translation;
    Mat4::createTranslation(x, y, z, &translation);
    MatrixStacks::multiply(kStack, translation, "kmGLTranslatef");
}

void kmGLLoadMatrix(const Mat4* matrix) {
    // A null matrix is logged and the stack is left unchanged.
    if (!matrix) {
        log("kmGLLoadMatrix: refused, no matrix");
        return;
    }
    MatrixStacks::load(kStack, *matrix, "kmGLLoadMatrix");
}

}  // namespace cc
