// The pixel formats of textures, below both the images that decode pixels and
// the textures that upload them.
#pragma once

namespace cc {

enum class PixelFormat { NONE = 0, I8, AI88, RGB888, RGBA8888, RGB565, A8, RGBA4444, RGB5A1 };

}  // namespace cc
