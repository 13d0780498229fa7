// A sprite frame's image as the widgets cut it into parts. A sheet may store
// a frame rotated (a quarter turn clockwise, so that it spans its height across
// the texture) and trimmed (only the rectangle that is not transparent is
// stored; the offset moves it from the middle of the original size). Widgets
// lay an image out in its original size, measured from its top left, and cut
// parts of it (nine-slice pieces, the filled part of a bar); each part shows
// the trimmed texels inside it, upright, where a sprite of the frame shows them.
#pragma once
#include <algorithm>

#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"

namespace cc {
namespace ui {
namespace detail {

struct FrameImage {
    // In the texture; its size is the upright size of the trimmed part.
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;

    // A frame whose original size is not a positive size has its rectangle's.
    static FrameImage of(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
        FrameImage image{rect, rotated, offset, originalSize};
        if (!(originalSize.width > 0.f) || !(originalSize.height > 0.f)) {
            image.originalSize = rect.size;
            image.offset = Vec2::ZERO;
        }
        return image;
    }

    // The trimmed part within the original image, from its top left (a
    // sprite centres it in the original size and moves it by the offset, y up).
    Rect trimmed() const {
        return Rect((originalSize.width - rect.size.width) / 2.f + offset.x,
                    (originalSize.height - rect.size.height) / 2.f - offset.y, rect.size.width, rect.size.height);
    }

    // The part of the trimmed part inside the window (both from the original
    // image's top left); empty (zero size) when they do not meet.
    Rect visibleIn(const Rect& window) const {
        Rect t = trimmed();
        float x1 = std::max(window.origin.x, t.origin.x);
        float y1 = std::max(window.origin.y, t.origin.y);
        float x2 = std::min(window.origin.x + window.size.width, t.origin.x + t.size.width);
        float y2 = std::min(window.origin.y + window.size.height, t.origin.y + t.size.height);
        if (!(x2 > x1) || !(y2 > y1)) return Rect(x1, y1, 0.f, 0.f);
        return Rect(x1, y1, x2 - x1, y2 - y1);
    }

    // The texture rectangle (upright size, stored as the frame is) of a part of
    // the trimmed part given from the original image's top left. A rotated
    // frame's upright x runs down the texture and its upright y from the
    // bottom runs across it.
    Rect textureRectOf(const Rect& part) const {
        Rect t = trimmed();
        float u = part.origin.x - t.origin.x, v = part.origin.y - t.origin.y;
        if (!rotated) return Rect(rect.origin.x + u, rect.origin.y + v, part.size.width, part.size.height);
        return Rect(rect.origin.x + rect.size.height - v - part.size.height, rect.origin.y + u, part.size.width,
                    part.size.height);
    }

    // The image cut to a window of its original image: the window's size is
    // the new original size, and what of the trimmed part lies inside it the
    // new trimmed part, at the same place.
    FrameImage cropped(const Rect& window) const {
        Rect part = visibleIn(window);
        FrameImage out;
        out.rotated = rotated;
        out.originalSize = window.size;
        if (!(part.size.width > 0.f)) {
            out.rect = Rect(rect.origin, Size::ZERO);
            return out;
        }
        out.rect = textureRectOf(part);
        out.offset = Vec2(part.origin.x - window.origin.x - (window.size.width - part.size.width) / 2.f,
                          window.origin.y + window.size.height - part.origin.y - part.size.height -
                              (window.size.height - part.size.height) / 2.f);
        return out;
    }
};

}  // namespace detail
}  // namespace ui
}  // namespace cc
