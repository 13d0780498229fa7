// The older label classes, kept for scripts written against them: a bitmap-font
// label and a system-font label. Each shows its text through a Label child that
// it owns; its content size is the child's, and it is anchored at its middle.
#pragma once
#include <string>

#include "2d/Node.h"
#include "base/Protocols.h"
#include "base/Types.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "text/FontTypes.h"

namespace cc {

class Label;
class Sprite;

class LabelBMFont : public Node, public LabelProtocol, public BlendProtocol {
public:
    // A label without a font; it shows nothing until it gets one.
    static LabelBMFont* create();
    // Null when the font file cannot be read.
    static LabelBMFont* create(const std::string& str, const std::string& fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);

    LabelBMFont();
    bool initWithString(const std::string& str, const std::string& fntFile, float width = 0,
                        TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);

    void setString(const std::string& newString) override;
    const std::string& getString() const override;
    // Keeps the old font when the new one cannot be read.
    void setFntFile(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getFntFile() const;
    void setAlignment(TextHAlignment alignment);
    // The wrap width in points; 0 or less: no wrapping.
    void setWidth(float width);
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    bool isOpacityModifyRGB() const override;
    // The sprite over letter index; null where the label has no letter.
    Sprite* getLetter(int index);
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override;

    Label* getRenderLabel() const { return _label; }

protected:
    ~LabelBMFont() override;
    void sync();

    Label* _label = nullptr;  // a retained child
    std::string _fntFile;
};

class LabelTTF : public Node, public LabelProtocol, public BlendProtocol {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& string, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::CENTER,
                            TextVAlignment vAlignment = TextVAlignment::TOP);
    static LabelTTF* createWithFontDefinition(const std::string& string, FontDefinition& textDefinition);

    LabelTTF();
    bool initWithString(const std::string& string, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                        TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithStringAndTextDefinition(const std::string& string, FontDefinition& textDefinition);

    void setTextDefinition(const FontDefinition& theDefinition);
    FontDefinition getTextDefinition() const;

    // The update flags say whether the text is redrawn at once; this label
    // always lays out at once, and keeps the last flag it was given.
    void enableShadow(const Size& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture = true);
    void disableShadow(bool mustUpdateTexture = true);
    void enableStroke(const Color3B& strokeColor, float strokeSize, bool mustUpdateTexture = true);
    void disableStroke(bool mustUpdateTexture = true);
    void setFontFillColor(const Color3B& tintColor, bool mustUpdateTexture = true);
    bool getLastUpdateFlag() const { return _lastUpdateFlag; }

    void setString(const std::string& label) override;
    const std::string& getString() const override;
    TextHAlignment getHorizontalAlignment() const;
    void setHorizontalAlignment(TextHAlignment alignment);
    TextVAlignment getVerticalAlignment() const;
    void setVerticalAlignment(TextVAlignment verticalAlignment);
    const Size& getDimensions() const;
    void setDimensions(const Size& dim);
    float getFontSize() const;
    void setFontSize(float fontSize);
    const std::string& getFontName() const;
    void setFontName(const std::string& fontName);
    // Mirrors the text.
    void setFlippedX(bool flippedX);
    void setFlippedY(bool flippedY);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override;

    Label* getRenderLabel() const { return _label; }
    bool isShadowEnabled() const { return _shadow._shadowEnabled; }
    bool isStrokeEnabled() const { return _stroke._strokeEnabled; }

protected:
    ~LabelTTF() override;
    void applyEffects();
    void sync();

    Label* _label = nullptr;  // a retained child
    FontShadow _shadow;
    FontStroke _stroke;
    Color3B _fillColor = Color3B(255, 255, 255);
    bool _flippedX = false, _flippedY = false;
    bool _lastUpdateFlag = true;
};

}  // namespace cc
