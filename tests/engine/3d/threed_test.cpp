// Bounding volumes against hand-computed cases, and 3D sprites read from a
// small model file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "2d/Camera.h"
#include "3d/AABB.h"
#include "3d/Animation3D.h"
#include "3d/BillBoard.h"
#include "3d/OBB.h"
#include "3d/Ray.h"
#include "3d/Sprite3D.h"
#include "base/PlainObjects.h"

#include "engine/base/support.h"

using namespace cc;

namespace {

// Compares component by component within 1e-4.
void expectVec(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The fixture holds two meshes, "box" and "tri", as the Sprite3D tests expect.
const std::string kModel = std::string(THREED_FIXTURE_DIR) + "/shapes.obj";

}  // namespace

TEST(BoundingVolumes, AABBBasics) {
    AABB empty;
    EXPECT_TRUE(empty.isEmpty());
    AABB box(Vec3(0, 0, 0), Vec3(2, 4, 6));
    EXPECT_FALSE(box.isEmpty());
    expectVec(box.getCenter(), Vec3(1, 2, 3));
    // Corner order as checked: 0 is (min x, max y, max z), 2 is (max x, min y, max z), 6 is the
    // min corner.
    Vec3 c[8];
    box.getCorners(c);
    expectVec(c[0], Vec3(0, 4, 6));
    expectVec(c[2], Vec3(2, 0, 6));
    expectVec(c[6], Vec3(0, 0, 0));
    // The max corner counts as inside; 2.1 on x is past the box.
    EXPECT_TRUE(box.containPoint(Vec3(2, 4, 6)));
    EXPECT_FALSE(box.containPoint(Vec3(2.1f, 0, 0)));
    EXPECT_TRUE(box.intersects(AABB(Vec3(1, 1, 1), Vec3(9, 9, 9))));
    EXPECT_FALSE(box.intersects(AABB(Vec3(3, 0, 0), Vec3(4, 1, 1))));
    Vec3 pts[2] = {Vec3(-1, 5, 0), Vec3(1, 1, 9)};
    // Grows the box to take in the points: min (-1, 0, 0), max (2, 5, 9).
    box.updateMinMax(pts, 2);
    expectVec(box._min, Vec3(-1, 0, 0));
    expectVec(box._max, Vec3(2, 5, 9));
    // A null array leaves the box as it was, so the translation by 10 below moves min x from -1 to
    // 9.
    box.updateMinMax(nullptr, 3);  // refused
    Mat4 t;
    Mat4::createTranslation(10, 0, 0, &t);
    box.transform(t);
    expectVec(box._min, Vec3(9, 0, 0));
    Mat4 rz;
    // A quarter turn about z maps (x, y) to (-y, x): x from 0..2 and y from 0..1 become x -1..0
    // and y 0..2.
    Mat4::createRotationZ(float(M_PI / 2), &rz);
    AABB unit(Vec3(0, 0, 0), Vec3(2, 1, 1));
    unit.transform(rz);
    expectVec(unit._min, Vec3(-1, 0, 0));
    expectVec(unit._max, Vec3(0, 2, 1));
}

TEST(BoundingVolumes, OBBCornersContainmentAndIntersection) {
    OBB zero;
    expectVec(zero._extents, Vec3::ZERO);
    // The extents are the half sizes of the box, (1, 2, 3), about its centre.
    OBB fromBox(AABB(Vec3(-1, -2, -3), Vec3(1, 2, 3)));
    expectVec(fromBox._extents, Vec3(1, 2, 3));
    Vec3 c[8];
    fromBox.getCorners(c);
    expectVec(c[0], Vec3(-1, 2, 3));
    expectVec(c[4], Vec3(1, 2, -3));
    expectVec(c[7], Vec3(-1, 2, -3));

    // a unit box turned 45 degrees about z
    OBB turned;
    float s = std::sqrt(0.5f);
    // Arguments are the centre, the three axes and the extents. In the turned axes (1.4, 0, 0) is
    // (0.99, -0.99), inside; (1, 1, 0) is 1.414 along the first axis, outside.
    turned.set(Vec3(0, 0, 0), Vec3(s, s, 0), Vec3(-s, s, 0), Vec3(0, 0, 1), Vec3(1, 1, 1));
    EXPECT_TRUE(turned.containPoint(Vec3(1.4f, 0, 0)));
    EXPECT_FALSE(turned.containPoint(Vec3(1, 1, 0)));
    OBB other(AABB(Vec3(1.3f, -0.1f, -0.1f), Vec3(2, 0.1f, 0.1f)));
    EXPECT_TRUE(turned.intersects(other));
    // The turned box's face towards this corner lies at x + y = 1.414 and this box starts at x + y
    // = 1.8, while the plain box reaches 1 and this one starts at 0.9.
    OBB corner(AABB(Vec3(0.9f, 0.9f, -1), Vec3(2, 2, 1)));  // meets the plain box, not the turned one
    EXPECT_TRUE(OBB(AABB(Vec3(-1, -1, -1), Vec3(1, 1, 1))).intersects(corner));
    EXPECT_FALSE(turned.intersects(corner));

    Mat4 scale;
    Mat4::createScale(2, 1, 1, &scale);
    // Scaling x by 2 doubles the x extent while the x axis stays a unit vector.
    fromBox.transform(scale);
    expectVec(fromBox._extents, Vec3(2, 2, 3));
    expectVec(fromBox._xAxis, Vec3(1, 0, 0));
}

TEST(BoundingVolumes, OBBFromPointsFitsThem) {
    // points of a 4 x 2 x 1 box turned 30 degrees about z, centred on (5, 5, 5)
    Mat4 r;
    Mat4::createRotationZ(float(M_PI / 6), &r);
    Vec3 pts[8];
    AABB(Vec3(-2, -1, -0.5f), Vec3(2, 1, 0.5f)).getCorners(pts);
    for (Vec3& p : pts) {
        r.transformPoint(&p);
        p += Vec3(5, 5, 5);
    }
    // The axis order of the fit is not fixed, so its extents are sorted before they are compared.
    OBB fit(pts, 8);
    expectVec(fit._center, Vec3(5, 5, 5));
    float e[3] = {fit._extents.x, fit._extents.y, fit._extents.z};
    std::sort(e, e + 3);
    EXPECT_NEAR(e[0], 0.5f, 1e-3f);
    EXPECT_NEAR(e[1], 1.f, 1e-3f);
    EXPECT_NEAR(e[2], 2.f, 1e-3f);
    // Each corner is pulled 0.1% towards the centre so rounding on the boundary does not decide
    // the check.
    for (const Vec3& p : pts) EXPECT_TRUE(OBB(fit).containPoint(p * 0.999f + fit._center * 0.001f));
    // With no points the fit has zero extents.
    OBB none(nullptr, 4);
    expectVec(none._extents, Vec3::ZERO);
}

TEST(BoundingVolumes, RayIntersections) {
    AABB box(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    struct Case {
        Vec3 origin, direction;
        bool hit;
        float distance;
    } cases[] = {
        {Vec3(0, 0, -5), Vec3(0, 0, 1), true, 4.f},
        {Vec3(0, 0, -5), Vec3(0, 0, -1), false, 0.f},  // pointing away
        {Vec3(0, 0, 0), Vec3(1, 0, 0), true, 0.f},     // from inside
        {Vec3(0, 2, -5), Vec3(0, 0, 1), false, 0.f},   // passes above
        {Vec3(-5, -5, 0), Vec3(1, 1, 0), true, std::sqrt(32.f)},
    };
    for (const Case& k : cases) {
        Ray ray(k.origin, k.direction);
        // The distance is checked only on a hit. It is measured along the direction in world
        // units: (1, 1, 0) from (-5, -5, 0) meets the corner (-1, -1, 0) at sqrt(32) = 5.657, and
        // from inside it is 0.
        float d = -1.f;
        EXPECT_EQ(ray.intersects(box, &d), k.hit);
        if (k.hit) {
            EXPECT_NEAR(d, k.distance, 1e-4f);
        }
        EXPECT_EQ(ray.intersects(OBB(box)), k.hit);
    }
    OBB turned;
    float s = std::sqrt(0.5f);
    turned.set(Vec3(0, 0, 0), Vec3(s, s, 0), Vec3(-s, s, 0), Vec3(0, 0, 1), Vec3(1, 1, 1));
    // along y = 1.2: misses the plain box, meets the turned one (it reaches y = 1.41)
    Ray high(Vec3(-5, 1.2f, 0), Vec3(1, 0, 0));
    EXPECT_FALSE(high.intersects(box));
    EXPECT_TRUE(high.intersects(turned));
    // A zero direction becomes (0, 0, 1).
    Ray zero(Vec3::ZERO, Vec3::ZERO);
    expectVec(zero._direction, Vec3(0, 0, 1));
    Mat4 t;
    Mat4::createTranslation(0, 0, 10, &t);
    Ray moved(Vec3(0, 0, -5), Vec3(0, 0, 2));
    // The translation moves the origin to z = 5 and the direction comes out unit length; pointing
    // +z from there, the ray is past the box.
    moved.transform(t);
    expectVec(moved._origin, Vec3(0, 0, 5));
    expectVec(moved._direction, Vec3(0, 0, 1));
    EXPECT_FALSE(moved.intersects(box));
}

TEST(Sprite3D, ReadsMeshesAndBoxFromAnObjFile) {
    Sprite3D* s = Sprite3D::create(kModel);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getMeshCount(), 2);
    Mesh* box = s->getMeshByName("box");
    ASSERT_NE(box, nullptr);
    // 36 indices: 6 quads of 2 triangles of 3.
    EXPECT_EQ(box->getIndices().size(), 36u);  // 6 quads, 2 triangles each
    EXPECT_EQ(s->getMeshByIndex(1)->getName(), "tri");
    EXPECT_EQ(s->getMeshByIndex(2), nullptr);
    EXPECT_EQ(s->getMeshByIndex(-1), nullptr);
    // getMesh gives the first mesh.
    EXPECT_EQ(s->getMesh(), box);
    expectVec(box->getAABB()._min, Vec3(-1, 0, -2));
    // the texture coordinates and normals came along: the first vertex of the first face
    const std::vector<float>& v = box->getVertices();
    // The indexes assume 8 floats per vertex: position at 0 to 2, normal at 3 to 5, texture
    // coordinate at 6 and 7, matching the 3 attributes.
    EXPECT_FLOAT_EQ(v[5], -1.f);  // normal z
    EXPECT_EQ(box->getAttributes().size(), 3u);

    const AABB& aabb = s->getAABB();
    expectVec(aabb._min, Vec3(-1, 0, -2));
    // The sprite's box covers both meshes.
    expectVec(aabb._max, Vec3(6, 6, 2));
    s->setPosition(10, 20);
    s->setScale(2);
    s->getAABB();
    // The reference taken above is refreshed in place: min (-1 * 2 + 10, 0 * 2 + 20, -2 * 2) = (8,
    // 20, -4), max (6 * 2 + 10, 6 * 2 + 20, 2 * 2) = (22, 32, 4).
    expectVec(aabb._min, Vec3(8, 20, -4));  // the same box object, updated
    expectVec(aabb._max, Vec3(22, 32, 4));
    EXPECT_EQ(s->getSkeleton(), nullptr);
    EXPECT_EQ(s->getAttachNode("root"), nullptr);
}

TEST(Sprite3D, RefusesWhatItCannotRead) {
    EXPECT_EQ(Sprite3D::create("no-such-model.obj"), nullptr);
    // A texture that cannot be read still leaves a model, with no texture on its mesh.
    Sprite3D* s = Sprite3D::create(kModel, "no-such-texture.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getMesh()->getTexture(), nullptr);
    // 0x0405 and 0x0404 are GL_BACK and GL_FRONT; an unknown value leaves GL_BACK.
    s->setCullFace(0x1234);
    EXPECT_EQ(s->getCullFace(), 0x0405u);
    s->setCullFace(0x0404);
    EXPECT_EQ(s->getCullFace(), 0x0404u);
    // The blend function set on the sprite reaches its second mesh too.
    s->setBlendFunc(BlendFunc{1, 0});
    EXPECT_EQ(s->getMeshByIndex(1)->getBlendFunc().src, 1u);
}

// Face indexes far beyond the file's vertices: the bounds are computed without
// overflowing, a face that misses its vertices refuses the model, missing
// normals and texture coordinates are left at zero.
TEST(Sprite3D, HugeFaceIndexesAreCheckedWithoutOverflow) {
    // Three vertices, one normal and one texture coordinate, so any face index above 3, or above 1
    // for the other two, is out of range.
    const std::string corner = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 1 1\n";
    struct Case {
        const char* what;
        std::string faces;
        bool loads;
        float normalZ, texU;  // of the first vertex
    } cases[] = {
        {"vertex", "f 1 2 715827884\n", false, 0, 0},
        {"vertex at the int limit", "f 1 2 2147483647\n", false, 0, 0},
        {"normal", "f 1/1/715827884 2/1/1 3/1/1\n", true, 0, 1},
        {"texture coordinate", "f 1/1073741825/1 2/1/1 3/1/1\n", true, 1, 0},
        {"both", "f 1/1073741825/715827884 2/1/1 3/1/1\n", true, 0, 0},
        {"in range", "f 1/1/1 2/1/1 3/1/1\n", true, 1, 1},
    };
    // One temporary file is rewritten for each case and removed once all have run.
    std::string path = testing::TempDir() + "huge_index.obj";
    for (const Case& c : cases) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::string text = corner + c.faces;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        Sprite3D* s = Sprite3D::create(path);
        EXPECT_EQ(s != nullptr, c.loads) << c.what;
        if (!s) continue;
        const std::vector<float>& v = s->getMesh()->getVertices();
        ASSERT_GE(v.size(), 8u) << c.what;
        // An out-of-range normal or texture index leaves that value at 0, while an in-range one
        // gives the fixture's 1.
        EXPECT_FLOAT_EQ(v[5], c.normalZ) << c.what;
        EXPECT_FLOAT_EQ(v[6], c.texU) << c.what;
    }
    std::remove(path.c_str());
}

TEST(Sprite3D, ItsBoxIsReportedGoneWithIt) {
    // Static so the captureless lambda, which becomes a plain function pointer, can write it.
    static void* gone = nullptr;
    setPlainObjectGoneHook([](void* p) { gone = p; });
    Sprite3D* s = Sprite3D::create(kModel);
    // Only the last address reported during the drain stays in gone, so the box must be the last
    // plain object reported.
    const void* box = &s->getAABB();
    enginetest::drain();
    // The hook is removed before the check so it reaches no later test.
    setPlainObjectGoneHook(nullptr);
    EXPECT_EQ(gone, box);
}

TEST(Skeleton3D, BonesAttachNodesAndAnimation) {
    Skeleton3D* sk = Skeleton3D::create();
    Bone3D* root = Bone3D::create("root");
    Bone3D* arm = Bone3D::create("arm");
    root->addChildBone(arm);
    // The cycle is refused, leaving two bones under one root.
    arm->addChildBone(root);  // a cycle is refused
    sk->addBone(root);
    EXPECT_EQ(sk->getBoneCount(), 2);
    EXPECT_EQ(sk->getRootCount(), 1);
    EXPECT_EQ(sk->getBoneByName("arm"), arm);
    EXPECT_EQ(sk->getBoneIndex(arm), 1);
    EXPECT_EQ(sk->getBoneIndex(nullptr), -1);
    EXPECT_EQ(sk->getBoneByIndex(7), nullptr);
    Mat4 t;
    Mat4::createTranslation(1, 0, 0, &t);
    root->setLocalMatrix(t);
    arm->setLocalMatrix(t);
    sk->updateBoneMatrix();
    // Both bones translate by 1 on x, so the arm's world translation, m[12], is 1 + 1 = 2.
    EXPECT_FLOAT_EQ(arm->getWorldMat().m[12], 2.f);

    AttachNode* n = AttachNode::create(arm);
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(n->getNodeToParentTransform().m[12], 2.f);
    EXPECT_EQ(AttachNode::create(nullptr), nullptr);

    Animation3D* anim = Animation3D::createWithDuration(2.f);
    Animation3D::Key k0, k1;
    k1.time = 2.f;
    k1.translation = Vec3(4, 0, 0);
    anim->addKey("arm", k0);
    anim->addKey("arm", k1);
    Animation3D::Key early;
    early.time = 1.f;
    // Refused; had it been kept, the value at time 1 would not be the halfway interpolation of 0
    // and 4, which is 2.
    anim->addKey("arm", early);  // out of order: refused
    Animation3D::Key mid;
    ASSERT_TRUE(anim->evaluate("arm", 1.f, &mid));
    expectVec(mid.translation, Vec3(2, 0, 0));
    EXPECT_EQ(Animation3D::create("walk.c3b"), nullptr);
    // Frames 0 to 30 at 30 frames a second last 1 second.
    Animate3D* a = Animate3D::createWithFrames(anim, 0, 30);  // one second at 30 frames a second
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->getDuration(), 1.f);
    EXPECT_EQ(Animate3D::create(nullptr), nullptr);
    a->setWeight(3.f);
    // A weight of 3 is held to 1.
    EXPECT_FLOAT_EQ(a->getWeight(), 1.f);
}

TEST(BillBoard, FacesTheCamera) {
    BillBoard* b = BillBoard::create();
    EXPECT_EQ(b->getMode(), BillBoard::Mode::VIEW_POINT_ORIENTED);
    EXPECT_EQ(BillBoard::create("no-such.png"), nullptr);
    EXPECT_EQ(BillBoard::createWithTexture(nullptr), nullptr);
    Camera* cam = Camera::createPerspective(60, 1, 1, 1000);
    cam->setPosition3D(Vec3(10, 0, 0));
    // With the camera at x = 10 the rotation turns the local front (0, 0, 1) to (1, 0, 0); a null
    // camera gives the identity.
    Mat4 r = b->calculateBillboardRotation(cam);
    Vec3 front(0, 0, 1);
    r.transformVector(&front);
    expectVec(front, Vec3(1, 0, 0));  // the front turns towards the camera
    EXPECT_TRUE(b->calculateBillboardRotation(nullptr).isIdentity());
}
