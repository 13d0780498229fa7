// Quads that share one texture. Without a GL context no buffer is made: the
// atlas keeps its texture, its capacity and which of its quads are in use or
// disabled (a disabled quad draws nothing).
#pragma once
#include <sys/types.h>

#include <vector>

#include "base/Ref.h"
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
        setTotalQuads(_totalQuads);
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
    ssize_t _totalQuads = 0;
};

}  // namespace cc
