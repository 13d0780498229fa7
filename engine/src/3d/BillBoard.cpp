// Billboards: sprites turned towards the camera that draws them.
#include "3d/BillBoard.h"

#include <cmath>

#include "2d/Camera.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cc {

BillBoard* BillBoard::create(Mode mode) {
    auto* b = new BillBoard();
    b->init();
    b->_mode = mode;
    b->autorelease();
    return b;
}

BillBoard* BillBoard::create(const std::string& filename, Mode mode) {
    Texture2D* t = TextureCache::getInstance()->addImage(filename);
    return t ? createWithTexture(t, mode) : nullptr;
}

BillBoard* BillBoard::create(const std::string& filename, const Rect& rect, Mode mode) {
    Texture2D* t = TextureCache::getInstance()->addImage(filename);
    if (!t) return nullptr;
    BillBoard* b = create(mode);
    b->initWithTexture(t, rect, false);
    return b;
}

BillBoard* BillBoard::createWithTexture(Texture2D* texture, Mode mode) {
    if (!texture) return nullptr;
    BillBoard* b = create(mode);
    b->initWithTexture(texture, Rect(Vec2(0.f, 0.f), texture->getContentSize()), false);
    return b;
}

namespace {

// The billboard's own point (its position) in its parent's world.
Vec3 pivotInWorld(const Mat4& parentWorld, const Vec3& position) {
    Vec3 p = position;
    parentWorld.transformPoint(&p);
    return p;
}

}  // namespace

Mat4 BillBoard::calculateBillboardRotation(const Camera* camera) const {
    Mat4 r;
    if (!camera) return r;
    // The camera's place comes from plain transforms, a camera inside this
    // billboard's too; the billboard's own is its position (the point it
    // turns about) in its parent's world. Neither asks this billboard's turn.
    Mat4 cam = camera->getPlacement();
    Vec3 camPos(cam.m[12], cam.m[13], cam.m[14]);
    Vec3 up(cam.m[4], cam.m[5], cam.m[6]);
    Vec3 z;
    if (_mode == Mode::VIEW_PLANE_ORIENTED) {
        z = Vec3(cam.m[8], cam.m[9], cam.m[10]);
    } else {
        const Mat4 parentWorld = _parent ? _parent->getNodeToWorldTransform() : Mat4();
        z = camPos - pivotInWorld(parentWorld, Vec3(_position.x, _position.y, _positionZ));
    }
    if (z.isZero()) return r;
    z.normalize();
    Vec3 x = up.cross(z);
    if (x.isZero()) return r;
    x.normalize();
    Vec3 y = z.cross(x);
    const float cols[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1};
    r.set(cols);
    return r;
}

const Mat4& BillBoard::getNodeToParentTransform() const {
    const Mat4& base = Sprite::getNodeToParentTransform();
    const Camera* camera = Camera::getVisitingCamera();
    if (!camera) return base;
    // In the world the billboard sits at its position in its parent's world,
    // scaled by its parents' scale, turned to the camera and then by its own
    // turn: the parents' turn is not applied. Its transform in its parent is
    // that world placement seen from the parent.
    const Mat4 parentWorld = _parent ? _parent->getNodeToWorldTransform() : Mat4();
    // A parent flattened to nothing (a zero scale) leaves nothing to place in.
    const float det = parentWorld.determinant();
    if (!(std::fabs(det) > 0.f) || !std::isfinite(det)) return base;
    const Mat4 toParent = parentWorld.getInversed();
    const Vec3 position(_position.x, _position.y, _positionZ);
    const Vec3 pivot = pivotInWorld(parentWorld, position);
    const float* m = parentWorld.m;
    const Vec3 sx(m[0], m[1], m[2]), sy(m[4], m[5], m[6]), sz(m[8], m[9], m[10]);
    Mat4 to, scale, back;
    Mat4::createTranslation(pivot.x, pivot.y, pivot.z, &to);
    Mat4::createScale(sx.length(), sy.length(), sz.length(), &scale);
    Mat4::createTranslation(-position.x, -position.y, -position.z, &back);
    _facing = toParent * to * calculateBillboardRotation(camera) * scale * back * base;
    return _facing;
}

}  // namespace cc
