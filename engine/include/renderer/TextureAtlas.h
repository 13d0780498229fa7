// Quads that share one texture: the atlas keeps its texture, its capacity, the
// quads given to it and which of them are in use or disabled (a disabled quad
// draws nothing). Quad storage grows only as quads are given, up to the
// capacity.
#pragma once
#include <sys/types.h>

#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "renderer/Texture2D.h"

namespace cc {

class TextureAtlas : public Ref {
public:
    // A negative capacity counts as zero. The texture (may be null) is retained.
    static TextureAtlas* createWithTexture(Texture2D* texture, ssize_t capacity) {
        auto* atlas = new TextureAtlas();
        atlas->setTexture(texture);
        atlas->resizeCapacity(capacity);
        atlas->autorelease();
        return atlas;
    }

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture) {
        if (texture == _texture) return;
        if (texture) texture->retain();
        if (_texture) _texture->release();
        _texture = texture;
    }
    ssize_t getCapacity() const { return static_cast<ssize_t>(_disabled.size()); }
    // Quads in use, from index 0.
    ssize_t getTotalQuads() const { return _totalQuads; }
    void setTotalQuads(ssize_t n) { _totalQuads = n < 0 ? 0 : (n > getCapacity() ? getCapacity() : n); }
    // Grows or shrinks; quads beyond the new capacity are dropped.
    void resizeCapacity(ssize_t capacity) {
        if (capacity < 0) capacity = 0;
        _disabled.resize(static_cast<size_t>(capacity), false);
        if (_quads.size() > _disabled.size()) _quads.resize(_disabled.size());
        setTotalQuads(_totalQuads);
    }
    // Stores the quad at index (0 to capacity - 1) and counts it in use;
    // other indexes are refused (false).
    bool updateQuad(const V3F_C4B_T2F_Quad& quad, ssize_t index) {
        if (index < 0 || index >= getCapacity()) return false;
        if (_quads.size() <= static_cast<size_t>(index)) _quads.resize(static_cast<size_t>(index) + 1);
        _quads[static_cast<size_t>(index)] = quad;
        if (index >= _totalQuads) _totalQuads = index + 1;
        return true;
    }
    // The quads given so far (zeroed where none was given), getStoredQuads() of them.
    const V3F_C4B_T2F_Quad* getQuads() const { return _quads.data(); }
    ssize_t getStoredQuads() const { return static_cast<ssize_t>(_quads.size()); }
    void removeAllQuads() {
        _quads.clear();
        _totalQuads = 0;
    }
    // Out-of-range indexes are refused (false).
    bool disableQuad(ssize_t index) {
        if (index < 0 || index >= getCapacity()) return false;
        _disabled[static_cast<size_t>(index)] = true;
        return true;
    }
    void enableQuad(ssize_t index) {
        if (index >= 0 && index < getCapacity()) _disabled[static_cast<size_t>(index)] = false;
    }
    bool isQuadDisabled(ssize_t index) const {
        return index >= 0 && index < getCapacity() && _disabled[static_cast<size_t>(index)];
    }

protected:
    TextureAtlas() = default;
    ~TextureAtlas() override {
        if (_texture) _texture->release();
    }

private:
    Texture2D* _texture = nullptr;
    std::vector<bool> _disabled;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    ssize_t _totalQuads = 0;
};

}  // namespace cc
