// A node drawn alone into a transparent render texture and read back, for
// the text tests that check what a label draws.
#pragma once
#include <cstddef>
#include <vector>

#include "2d/Node.h"
#include "2d/RenderTexture.h"
#include "platform/Image.h"

namespace texttest {

struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> data;  // rows from the top
    const unsigned char* at(int x, int yFromTop) const { return &data[(size_t(yFromTop) * size_t(w) + size_t(x)) * 4]; }
    int alpha(int x, int yFromTop) const { return at(x, yFromTop)[3]; }
    // The pixel at (x, y) with y counted up from the bottom, as a node's.
    const unsigned char* fromBottom(int x, int y) const { return at(x, h - 1 - y); }
};

// The node drawn alone into a transparent render texture of w x h.
inline Pixels drawn(cc::Node* node, int w, int h) {
    Pixels p;
    cc::RenderTexture* rt = cc::RenderTexture::create(w, h);
    rt->beginWithClear(0, 0, 0, 0);
    node->visit();
    rt->end();
    cc::Image* image = rt->newImage(true);
    if (!image) return p;
    p.w = image->getWidth();
    p.h = image->getHeight();
    p.data.assign(image->getData(), image->getData() + image->getDataLen());
    image->release();
    return p;
}

}  // namespace texttest
