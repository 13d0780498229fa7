// Bones and skeletons.
#include "3d/Skeleton3D.h"

#include "base/Log.h"

namespace cc {

Bone3D* Bone3D::create(const std::string& name) {
    auto* b = new Bone3D();
    b->_name = name;
    b->autorelease();
    return b;
}

Bone3D::~Bone3D() {
    // Children are left parentless rather than pointing at this bone once it is freed.
    for (Bone3D* c : _children) c->_parent = nullptr;
}

void Bone3D::addChildBone(Bone3D* bone) {
    // A bone that already has a parent is refused. So is a bone that is this one or any of its
    // ancestors, since it would form a loop that updateWorldMat would recurse around forever.
    if (!bone || bone->_parent) return;
    for (Bone3D* p = this; p; p = p->_parent)
        if (p == bone) return;
    bone->_parent = this;
    _children.pushBack(bone);
}

void Bone3D::updateWorldMat() {
    // A child's world matrix is its parent's world times its own local matrix. The parent is
    // therefore always computed first by this top-down recursion.
    _world = _parent ? _parent->_world * _local : _local;
    for (Bone3D* c : _children) c->updateWorldMat();
}

Skeleton3D* Skeleton3D::create() {
    auto* s = new Skeleton3D();
    s->autorelease();
    return s;
}

void Skeleton3D::addBone(Bone3D* bone) {
    // Duplicates are skipped. Adding a bone also adds its whole subtree, and only parentless bones
    // become roots.
    if (!bone || _bones.contains(bone)) return;
    _bones.pushBack(bone);
    if (!bone->getParentBone()) _roots.pushBack(bone);
    for (Bone3D* c : bone->getChildBones()) addBone(c);
}

Bone3D* Skeleton3D::getBoneByIndex(unsigned int index) const {
    return index < size_t(_bones.size()) ? _bones.at(ssize_t(index)) : nullptr;
}

Bone3D* Skeleton3D::getBoneByName(const std::string& id) const {
    for (Bone3D* b : _bones)
        if (b->getName() == id) return b;
    return nullptr;
}

Bone3D* Skeleton3D::getRootBone(int index) const {
    return index >= 0 && index < _roots.size() ? _roots.at(index) : nullptr;
}

int Skeleton3D::getBoneIndex(Bone3D* bone) const { return int(_bones.getIndex(bone)); }

void Skeleton3D::updateBoneMatrix() {
    // Each root refreshes its own subtree, so every bone reachable from a root gets a current
    // world matrix.
    for (Bone3D* r : _roots) r->updateWorldMat();
}

}  // namespace cc
