// Billboards: sprites turned towards the camera that draws them.
#include "3d/BillBoard.h"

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
        Vec3 me(_position.x, _position.y, _positionZ);
        if (_parent) _parent->getNodeToWorldTransform().transformPoint(&me);
        z = camPos - me;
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
    Mat4 to, back;
    Mat4::createTranslation(_position.x, _position.y, _positionZ, &to);
    Mat4::createTranslation(-_position.x, -_position.y, -_positionZ, &back);
    _facing = to * calculateBillboardRotation(camera) * back * base;
    return _facing;
}

}  // namespace cc
