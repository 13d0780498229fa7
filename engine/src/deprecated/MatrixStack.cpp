#include "deprecated/MatrixStack.h"

#include "base/Log.h"
#include "director/Director.h"

namespace cc {

namespace {
const MATRIX_STACK_TYPE kStack = MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW;
}  // namespace

void kmGLPushMatrix() { Director::getInstance()->pushMatrix(kStack); }

void kmGLPopMatrix() { Director::getInstance()->popMatrix(kStack); }

void kmGLTranslatef(float x, float y, float z) {
    Mat4 translation;
    Mat4::createTranslation(x, y, z, &translation);
    Director::getInstance()->multiplyMatrix(kStack, translation);
}

void kmGLLoadMatrix(const Mat4* matrix) {
    if (!matrix) {
        log("kmGLLoadMatrix: refused, no matrix");
        return;
    }
    Director::getInstance()->loadMatrix(kStack, *matrix);
}

}  // namespace cc
