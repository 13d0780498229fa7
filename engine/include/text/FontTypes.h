// Font descriptions handed to labels: the system-font definition and the
// TrueType configuration.
#pragma once
#include <string>

#include "base/Types.h"
#include "math/Size.h"

namespace cc {

struct FontShadow {
    bool _shadowEnabled = false;
    Size _shadowOffset;
    float _shadowBlur = 0.f;
    float _shadowOpacity = 0.f;
};

struct FontStroke {
    bool _strokeEnabled = false;
    Color3B _strokeColor = Color3B(0, 0, 0);
    GLubyte _strokeAlpha = 255;
    float _strokeSize = 0.f;
};

struct FontDefinition {
    std::string _fontName;
    int _fontSize = 0;
    TextHAlignment _alignment = TextHAlignment::CENTER;
    TextVAlignment _vertAlignment = TextVAlignment::TOP;
    Size _dimensions;
    Color3B _fontFillColor = Color3B(255, 255, 255);
    GLubyte _fontAlpha = 255;
    FontShadow _shadow;
    FontStroke _stroke;
    bool _enableWrap = true;
};

enum class GlyphCollection { DYNAMIC = 0, NEHE = 1, ASCII = 2, CUSTOM = 3 };

// A text that a record owns: assigning a C string copies it, so the record
// never points into memory that someone else may free. Reads give null until
// a non-null text was assigned.
class OwnedText {
public:
    OwnedText() = default;
    OwnedText(const char* text) { *this = text; }  // NOLINT: implicit on purpose
    OwnedText& operator=(const char* text) {
        _set = text != nullptr;
        _text = text ? text : "";
        return *this;
    }
    OwnedText& operator=(const std::string& text) {
        _set = true;
        _text = text;
        return *this;
    }
    operator const char*() const { return _set ? _text.c_str() : nullptr; }  // NOLINT
    const char* c_str() const { return _set ? _text.c_str() : nullptr; }
    bool empty() const { return _text.empty(); }

private:
    std::string _text;
    bool _set = false;
};

struct _ttfConfig {
    std::string fontFilePath;
    int fontSize;
    GlyphCollection glyphs;
    // Copied in: the configuration outlives the string it was given.
    OwnedText customGlyphs;
    bool distanceFieldEnabled;
    int outlineSize;

    _ttfConfig(const char* filePath = "", int size = 12, GlyphCollection glyphCollection = GlyphCollection::DYNAMIC,
               const char* customGlyphCollection = nullptr, bool useDistanceField = false, int outline = 0)
        : fontFilePath(filePath ? filePath : ""),
          fontSize(size),
          glyphs(glyphCollection),
          customGlyphs(customGlyphCollection),
          distanceFieldEnabled(useDistanceField),
          outlineSize(outline) {
        if (outline > 0) distanceFieldEnabled = false;
    }
};

typedef _ttfConfig TTFConfig;

}  // namespace cc
