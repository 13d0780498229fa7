// Bones of a 3D skeleton: a tree of named bones, each with a local transform
// and the world transform that updateBoneMatrix derives from its parents.
#pragma once
#include <string>

#include "base/Ref.h"
#include "base/Vector.h"
#include "math/Mat4.h"

namespace cc {

class Bone3D : public Ref {
public:
    static Bone3D* create(const std::string& name);
    const std::string& getName() const { return _name; }
    Bone3D* getParentBone() const { return _parent; }
    const Vector<Bone3D*>& getChildBones() const { return _children; }
    // The child is refused when it already has a parent or is an ancestor.
    void addChildBone(Bone3D* bone);
    void setLocalMatrix(const Mat4& m) { _local = m; }
    const Mat4& getLocalMatrix() const { return _local; }
    // Parent's world transform times the local one (after updateBoneMatrix).
    const Mat4& getWorldMat() const { return _world; }
    void updateWorldMat();

protected:
    Bone3D() = default;
    ~Bone3D() override;
    std::string _name;
    Bone3D* _parent = nullptr;  // not retained
    Vector<Bone3D*> _children;
    Mat4 _local, _world;
};

class Skeleton3D : public Ref {
public:
    static Skeleton3D* create();
    // Adds a bone (and its descendants); a bone without parent becomes a root.
    void addBone(Bone3D* bone);
    ssize_t getBoneCount() const { return _bones.size(); }
    // Null for an index out of range.
    Bone3D* getBoneByIndex(unsigned int index) const;
    Bone3D* getBoneByName(const std::string& id) const;
    ssize_t getRootCount() const { return _roots.size(); }
    Bone3D* getRootBone(int index) const;
    // -1 for a bone not in this skeleton.
    int getBoneIndex(Bone3D* bone) const;
    void updateBoneMatrix();

protected:
    Skeleton3D() = default;
    Vector<Bone3D*> _bones;
    Vector<Bone3D*> _roots;
};

}  // namespace cc
